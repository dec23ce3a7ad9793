#include "platform/report/report_template.h"

#include "platform/report/report.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace report {

bool TextLine::usesPages() const {
    for (const Segment& s : segments)
        if (s.kind == Segment::Kind::Page || s.kind == Segment::Kind::Pages) return true;
    return false;
}

namespace {

struct Parser {
    QString file;
    int lineNo = 0;

    [[noreturn]] void fail(const QString& what) const {
        throw Error(QStringLiteral("Modèle d'impression %1 incorrect, ligne %2 : %3").arg(file).arg(lineNo).arg(what));
    }

    Align align(const QString& s) const {
        const QString a = s.trimmed().toLower();
        if (a == u"start" || a.isEmpty()) return Align::Start;
        if (a == u"end") return Align::End;
        if (a == u"center") return Align::Center;
        if (a == u"left") return Align::Left;
        if (a == u"right") return Align::Right;
        fail(QStringLiteral("alignement inconnu « %1 »").arg(s));
    }

    double number(const QString& s) const {
        bool ok = false;
        const double v = s.trimmed().toDouble(&ok);
        if (!ok || v <= 0) fail(QStringLiteral("nombre attendu au lieu de « %1 »").arg(s));
        return v;
    }

    std::vector<Segment> segments(const QString& text, const QString& letterhead) const {
        std::vector<Segment> out;
        static const QRegularExpression ph(QStringLiteral("\\{([^{}]*)\\}"));
        qsizetype pos = 0;
        auto it = ph.globalMatch(text);
        while (it.hasNext()) {
            const auto m = it.next();
            if (m.capturedStart() > pos) out.push_back({Segment::Kind::Literal, text.mid(pos, m.capturedStart() - pos)});
            pos = m.capturedEnd();
            const QString name = m.captured(1).trimmed();
            const QString lower = name.toLower();
            if (lower == u"page") out.push_back({Segment::Kind::Page, {}});
            else if (lower == u"pages") out.push_back({Segment::Kind::Pages, {}});
            else if (lower == u"count") out.push_back({Segment::Kind::Count, {}});
            else if (lower == u"value") out.push_back({Segment::Kind::Value, {}});
            else if (lower == u"today") out.push_back({Segment::Kind::Today, {}});
            else if (lower.startsWith(u"sum:")) out.push_back({Segment::Kind::Sum, name.mid(4).trimmed()});
            else {
                const qsizetype dot = name.indexOf(QLatin1Char('.'));
                if (dot <= 0 || letterhead.isEmpty() || name.left(dot).compare(letterhead, Qt::CaseInsensitive) != 0)
                    fail(QStringLiteral("champ inconnu {%1}").arg(name));
                out.push_back({Segment::Kind::Letterhead, name.mid(dot + 1)});
            }
        }
        if (pos < text.size()) out.push_back({Segment::Kind::Literal, text.mid(pos)});
        return out;
    }

    // align | size | bold | text
    TextLine textLine(const QString& value, bool sameRow, const Template& t) const {
        const QStringList p = value.split(QLatin1Char('|'));
        if (p.size() < 4) fail(QStringLiteral("« alignement | taille | bold | texte » attendu"));
        TextLine l;
        l.align = align(p[0]);
        l.pointSize = p[1].trimmed().isEmpty() ? t.fontSize : number(p[1]);
        const QString style = p[2].trimmed().toLower();
        if (!style.isEmpty() && style != u"bold") fail(QStringLiteral("style inconnu « %1 »").arg(p[2]));
        l.bold = style == u"bold";
        l.sameRow = sameRow;
        QString text = p.mid(3).join(QLatin1Char('|'));
        if (text.startsWith(QLatin1Char(' '))) text.remove(0, 1);
        l.segments = segments(text, t.letterhead);
        return l;
    }
};

}  // namespace

Template loadTemplate(const QString& path) {
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Fichier %1 Absent").arg(QFileInfo(path).fileName()));
    Parser p;
    p.file = QFileInfo(path).fileName();

    // Gather entries first (continuation lines, i.e. lines starting with a blank, extend the
    // value before them), so the letterhead table is known whatever the section order.
    struct Entry {
        QString section, key, value;
        int line;
    };
    std::vector<Entry> entries;
    QString section;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        p.lineNo = i + 1;
        QString raw = lines[i];
        if (raw.endsWith(QLatin1Char('\r'))) raw.chop(1);
        const QString trimmed = raw.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')) || trimmed.startsWith(QLatin1Char(';'))) continue;
        if (trimmed.startsWith(QLatin1Char('['))) {
            if (!trimmed.endsWith(QLatin1Char(']'))) p.fail(QStringLiteral("section mal fermée"));
            section = trimmed.mid(1, trimmed.size() - 2).trimmed().toLower();
            continue;
        }
        if (raw.front().isSpace()) {
            if (entries.empty()) p.fail(QStringLiteral("suite de ligne sans entrée"));
            entries.back().value += QLatin1Char(' ') + trimmed;
            continue;
        }
        const qsizetype eq = raw.indexOf(QLatin1Char('='));
        if (eq <= 0) p.fail(QStringLiteral("« clé = valeur » attendu"));
        if (section.isEmpty()) p.fail(QStringLiteral("entrée hors section"));
        entries.push_back({section, raw.left(eq).trimmed().toLower(), raw.mid(eq + 1).trimmed(), i + 1});
    }

    Template t;
    t.name = p.file;
    for (const Entry& e : entries)
        if (e.section == u"query" && e.key == u"letterhead") t.letterhead = e.value;
    for (const Entry& e : entries)
        if (e.section == u"page" && e.key == u"font_size") t.fontSize = p.number(e.value);

    static const QRegularExpression blanks(QStringLiteral("[\\s,]+"));
    for (const Entry& e : entries) {
        p.lineNo = e.line;
        const QString& s = e.section;
        const QString& k = e.key;
        const QString v = e.value;
        if (s == u"page") {
            if (k == u"size") {
                const QString n = v.toLower();
                if (n == u"a4") t.pageSize = QPageSize::A4;
                else if (n == u"a3") t.pageSize = QPageSize::A3;
                else if (n == u"letter") t.pageSize = QPageSize::Letter;
                else p.fail(QStringLiteral("format de page inconnu « %1 »").arg(v));
            } else if (k == u"orientation") {
                if (v.compare(u"landscape", Qt::CaseInsensitive) == 0) t.orientation = QPageLayout::Landscape;
                else if (v.compare(u"portrait", Qt::CaseInsensitive) == 0) t.orientation = QPageLayout::Portrait;
                else p.fail(QStringLiteral("orientation inconnue « %1 »").arg(v));
            } else if (k == u"direction") {
                if (v.compare(u"rtl", Qt::CaseInsensitive) == 0) t.direction = Qt::RightToLeft;
                else if (v.compare(u"ltr", Qt::CaseInsensitive) == 0) t.direction = Qt::LeftToRight;
                else p.fail(QStringLiteral("sens inconnu « %1 »").arg(v));
            } else if (k == u"margins") {
                const QStringList m = v.split(blanks, Qt::SkipEmptyParts);
                if (m.size() != 4) p.fail(QStringLiteral("quatre marges attendues"));
                t.margins = QMarginsF(p.number(m[0]), p.number(m[1]), p.number(m[2]), p.number(m[3]));
            } else if (k == u"font") {
                t.font = v;
            } else if (k != u"font_size") {
                p.fail(QStringLiteral("clé inconnue « %1 »").arg(k));
            }
        } else if (s == u"query") {
            if (k == u"select") t.select = v;
            else if (k == u"from") t.from = v;
            else if (k == u"where") t.where = v;
            else if (k == u"order") t.order = v;
            else if (k != u"letterhead") p.fail(QStringLiteral("clé inconnue « %1 »").arg(k));
        } else if (s == u"columns") {
            if (k != u"column") p.fail(QStringLiteral("clé inconnue « %1 »").arg(k));
            const QStringList c = v.split(QLatin1Char('|'));
            if (c.size() < 4) p.fail(QStringLiteral("« titre | champ | largeur | alignement | format » attendu"));
            Column col;
            col.caption = c[0].trimmed();
            col.field = c[1].trimmed();
            col.width = p.number(c[2]);
            col.align = p.align(c[3]);
            col.format = c.size() > 4 ? c[4].trimmed() : QString();
            if (col.field.isEmpty()) p.fail(QStringLiteral("champ de colonne vide"));
            t.columns.push_back(col);
        } else if (s == u"group") {
            if (k == u"by") t.groupBy = v;
            else if (k == u"header" || k == u"header_cell") t.groupHeader.push_back(p.textLine(v, k.endsWith(u"cell"), t));
            else if (k == u"footer" || k == u"footer_cell") t.groupFooter.push_back(p.textLine(v, k.endsWith(u"cell"), t));
            else p.fail(QStringLiteral("clé inconnue « %1 »").arg(k));
        } else if (s == u"title" || s == u"page-header" || s == u"page-footer" || s == u"summary") {
            if (k != u"line" && k != u"cell") p.fail(QStringLiteral("clé inconnue « %1 »").arg(k));
            std::vector<TextLine>& target = s == u"title" ? t.title
                                            : s == u"page-header" ? t.pageHeader
                                            : s == u"page-footer" ? t.pageFooter
                                                                  : t.summary;
            if (k == u"cell" && target.empty()) p.fail(QStringLiteral("« cell » sans « line » avant"));
            target.push_back(p.textLine(v, k == u"cell", t));
        } else {
            p.fail(QStringLiteral("section inconnue [%1]").arg(s));
        }
    }
    p.lineNo = 0;
    if (t.select.isEmpty() || t.from.isEmpty())
        throw Error(QStringLiteral("Modèle d'impression %1 incorrect : requête incomplète (select, from)").arg(p.file));
    if (t.columns.empty())
        throw Error(QStringLiteral("Modèle d'impression %1 incorrect : aucune colonne").arg(p.file));
    return t;
}

}  // namespace report
