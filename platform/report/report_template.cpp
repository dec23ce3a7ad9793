/*
 * Reads a print template (sections of `key = value` lines, keys optionally suffixed `.fr` or
 * `.ar`) into a Template, and throws Error naming the file, and usually the line, at the first
 * fault. loadTemplate drives TemplateReader in a fixed order: gather every entry, then read the
 * texts and letterhead table, the page settings, the remaining sections, the headline and the
 * query, and finally check the whole. Parser carries the state shared by these steps: the file
 * name, the current lineNo quoted in messages, the print language, the letterhead table, the
 * default font size and the [texts] index. It also turns text holding `{...}` placeholders into
 * Segment lists. Entries of the other language are parsed for their syntax but not kept.
 */
#include "platform/report/report_template.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <cmath>

namespace report {

// True as soon as one segment is a page number or page count; a line with no segments gives false.
bool TextLine::usesPages() const {
    for (const Segment& s : segments)
        if (s.kind == Segment::Kind::Page || s.kind == Segment::Kind::Pages) return true;
    return false;
}

// The picture is made of 0, # and blanks, holds at least one 0 or #, and may end with a dot and
// more 0 or #. The result counts what follows the dot: "# ##0.00" gives 8 - 5 - 1 = 2, "0" gives
// 0, "0." gives 0, and "date" gives -1.
int formatDecimals(const QString& format) {
    static const QRegularExpression picture(QStringLiteral("^[0# ]*[0#][0# ]*(\\.[0#]*)?$"));
    if (!picture.match(format).hasMatch()) return -1;
    const qsizetype dot = format.indexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : static_cast<int>(format.size() - dot - 1);
}

namespace {

// Points per millimetre, about 2.835.
constexpr double kMmToPt = 72.0 / 25.4;
// This is the same 1.6 as Layout::rowHeight, so the card height check here matches what the layout
// spends per line.
constexpr double kLineFactor = 1.6;  // the engine's row height for a text size

// An ASCII identifier: "classe_2" passes, while "2a", "élève" and the empty string fail.
bool isPlainName(const QString& s) {
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return name.match(s).hasMatch();
}

// Every language other than Arabic reads as "fr".
QString languageCode(Language l) { return l == Language::Arabic ? QStringLiteral("ar") : QStringLiteral("fr"); }

// One `key = value` of the file. `lang` is the language suffix of the key ("fr", "ar") or
// empty; `variant` the name of a [query:name] section.
struct Entry {
    // section, variant, key and lang are all lower case, because gatherEntries lowers them. line
    // is the 1-based line of the key, even when continuation lines extend the value.
    QString section, variant, key, lang, value;
    int line;
};

struct Parser {
    QString file;
    // The line quoted by fail(). Each step sets it before checking, so a fault is reported at the
    // line that caused it.
    int lineNo = 0;
    QString language;  // "fr" or "ar": the print's
    QString letterhead;
    double fontSize = 9;
    // [texts]: lower-case name -> language ("" for both) -> entry
    QHash<QString, QHash<QString, const Entry*>> texts;

    // [[noreturn]] lets align, yesNo and namedText end on a fail() call without a return
    // statement.
    [[noreturn]] void fail(const QString& what) const {
        throw Error(QStringLiteral("Modèle d'impression %1 incorrect, ligne %2 : %3").arg(file).arg(lineNo).arg(what));
    }

    Align align(const QString& s) const {
        const QString a = s.trimmed().toLower();
        // An empty alignment means Start; matching ignores case and surrounding blanks.
        if (a == u"start" || a.isEmpty()) return Align::Start;
        if (a == u"end") return Align::End;
        if (a == u"center") return Align::Center;
        if (a == u"left") return Align::Left;
        if (a == u"right") return Align::Right;
        fail(QStringLiteral("alignement inconnu « %1 »").arg(s.trimmed()));
    }

    // A finite number within [low, high] (above `low` when lowExcluded). `inf`, `nan` and
    // 1e308 are numbers to the C library; a template that gives one is refused here rather
    // than overflowing later in the layout or the painting.
    double number(const QString& s, double low, double high, bool lowExcluded = false) const {
        bool ok = false;
        const QString t = s.trimmed();
        const double v = t.toDouble(&ok);
        if (!ok || !std::isfinite(v)) fail(QStringLiteral("nombre attendu au lieu de « %1 »").arg(t));
        // With lowExcluded the low bound itself is refused: a column width of "0" fails, while
        // "0.5" passes.
        if (v < low || (lowExcluded && v == low) || v > high)
            fail(QStringLiteral("« %1 » hors des limites (%2 %3 à %4)")
                     .arg(t, lowExcluded ? QStringLiteral("plus de") : QStringLiteral("de"), QString::number(low), QString::number(high)));
        return v;
    }

    // Text sizes run from 1 to 100 points inclusive.
    double pointSize(const QString& s) const { return number(s, 1, 100); }

    bool yesNo(const QString& s) const {
        const QString v = s.trimmed().toLower();
        // English and French answers are both accepted, in any case.
        if (v == u"yes" || v == u"oui") return true;
        if (v == u"no" || v == u"non") return false;
        fail(QStringLiteral("« yes » ou « no » attendu au lieu de « %1 »").arg(s.trimmed()));
    }

    void checkFormat(const QString& format) const {
        // Accepted formats are: none, "date", "ymd", "yesno:" with exactly two answers around one
        // slash, and a number picture. So "yesno:Oui/Non" passes and "yesno:a/b/c" fails.
        if (format.isEmpty() || format.compare(u"date", Qt::CaseInsensitive) == 0 || format.compare(u"ymd", Qt::CaseInsensitive) == 0)
            return;
        if (format.startsWith(u"yesno:", Qt::CaseInsensitive) && format.mid(6).split(QLatin1Char('/')).size() == 2) return;
        if (formatDecimals(format) >= 0) return;
        fail(QStringLiteral("format inconnu « %1 »").arg(format));
    }

    // The text of a [texts] name in the print's language (or for both languages). Null when
    // `resolve` is off (an entry of the other language, checked for its syntax only).
    const Entry* namedText(const QString& name, bool resolve) const {
        const auto it = texts.constFind(name.toLower());
        // The name must exist even when resolve is off, so a text missing in every language is
        // refused in the other language's entries too.
        if (it == texts.constEnd()) fail(QStringLiteral("texte inconnu {text:%1}").arg(name));
        if (!resolve) return nullptr;
        // The print's language wins over an entry without a language. A text given only in the
        // other language is refused.
        if (const Entry* e = it->value(language)) return e;
        if (const Entry* e = it->value(QString())) return e;
        fail(QStringLiteral("texte {text:%1} absent en %2").arg(name, language == u"ar" ? QStringLiteral("arabe") : QStringLiteral("français")));
    }

    void segments(const QString& text, bool resolve, bool inText, std::vector<Segment>& out) {
        // The pattern takes a brace pair with no brace inside; text between matches, and any
        // unpaired brace, stay literal. Example: "Total {sum:montant:0.00} DA" gives Literal
        // "Total ", Sum "montant" with format "0.00", and Literal " DA".
        static const QRegularExpression ph(QStringLiteral("\\{([^{}]*)\\}"));
        qsizetype pos = 0;
        auto it = ph.globalMatch(text);
        auto add = [&](Segment::Kind k, const QString& t = QString(), const QString& f = QString()) {
            // Every placeholder's format is checked here; for those without one the empty format
            // passes.
            checkFormat(f);
            out.push_back({k, t, f});
        };
        while (it.hasNext()) {
            const auto m = it.next();
            if (m.capturedStart() > pos) out.push_back({Segment::Kind::Literal, text.mid(pos, m.capturedStart() - pos), {}});
            pos = m.capturedEnd();
            const QString inner = m.captured(1).trimmed();
            const qsizetype colon = inner.indexOf(QLatin1Char(':'));
            const QString head = (colon < 0 ? inner : inner.left(colon)).trimmed();
            const QString rest = colon < 0 ? QString() : inner.mid(colon + 1).trimmed();
            const QString lower = head.toLower();
            // name[:format]
            const qsizetype colon2 = rest.indexOf(QLatin1Char(':'));
            const QString name = (colon2 < 0 ? rest : rest.left(colon2)).trimmed();
            const QString format = colon2 < 0 ? QString() : rest.mid(colon2 + 1).trimmed();
            auto needName = [&] {
                if (!isPlainName(name)) fail(QStringLiteral("nom attendu dans {%1}").arg(inner));
            };
            if (lower == u"page" || lower == u"pages" || lower == u"count" || lower == u"value") {
                // These four take nothing after their name, so even "{page:}" fails, since the
                // colon alone is enough.
                if (colon >= 0) fail(QStringLiteral("{%1} ne prend pas de format").arg(head));
                add(lower == u"page" ? Segment::Kind::Page
                    : lower == u"pages" ? Segment::Kind::Pages
                    : lower == u"count" ? Segment::Kind::Count
                                        : Segment::Kind::Value);
            } else if (lower == u"today") {
                // Everything after "today:" is the format, so "{today:date}" passes. A second
                // colon stays inside the format and makes checkFormat refuse it.
                add(Segment::Kind::Today, {}, rest);
            } else if (lower == u"sum") {
                needName();
                add(Segment::Kind::Sum, name, format);
            } else if (lower == u"field") {
                needName();
                add(Segment::Kind::Field, name, format);
            } else if (lower == u"param") {
                needName();
                add(Segment::Kind::Param, name, format);
            } else if (lower == u"text") {
                // Texts nest one level only: a placeholder inside a text may not call another
                // text, which also rules out a text that calls itself.
                if (inText) fail(QStringLiteral("un texte ne contient pas d'autre texte ({%1})").arg(inner));
                if (!isPlainName(rest)) fail(QStringLiteral("nom attendu dans {%1}").arg(inner));
                // The text's segments are spliced into out where the placeholder stood. lineNo
                // points at the text's own line while it is parsed and is restored afterwards.
                // With resolve off nothing is spliced.
                if (const Entry* e = namedText(rest, resolve)) {
                    // The text's own placeholders; its line is named when one is wrong.
                    const int saved = lineNo;
                    lineNo = e->line;
                    segments(e->value, resolve, true, out);
                    lineNo = saved;
                }
            } else {
                const qsizetype dot = head.indexOf(QLatin1Char('.'));
                // Any other head must be "table.field", where table equals the letterhead table in
                // any case: with letterhead "Entete", "{entete.nom:date}" gives a Letterhead
                // segment "nom" with format "date". Without a letterhead every such placeholder is
                // refused.
                if (dot <= 0 || letterhead.isEmpty() || head.left(dot).compare(letterhead, Qt::CaseInsensitive) != 0 ||
                    !isPlainName(head.mid(dot + 1)))
                    fail(QStringLiteral("champ inconnu {%1}").arg(inner));
                add(Segment::Kind::Letterhead, head.mid(dot + 1), rest);
            }
        }
        if (pos < text.size()) out.push_back({Segment::Kind::Literal, text.mid(pos), {}});
    }

    std::vector<Segment> segments(const QString& text, bool resolve) {
        std::vector<Segment> out;
        segments(text, resolve, false, out);
        return out;
    }

    // align[@field[:field]] | size | style | text
    TextLine textLine(const QString& value, bool sameRow, bool resolve) {
        const QStringList p = value.split(QLatin1Char('|'));
        if (p.size() < 4) fail(QStringLiteral("« alignement | taille | style | texte » attendu"));
        TextLine l;
        l.line = lineNo;
        const QString where = p[0].trimmed();
        const qsizetype at = where.indexOf(QLatin1Char('@'));
        l.align = align(at < 0 ? where : where.left(at));
        if (at >= 0) {
            const QStringList span = where.mid(at + 1).split(QLatin1Char(':'));
            l.firstColumn = span.value(0).trimmed();
            // A single column after @ spans itself; a third name, as in "@a:b:c", is refused.
            l.lastColumn = span.size() > 1 ? span.value(1).trimmed() : l.firstColumn;
            if (span.size() > 2 || !isPlainName(l.firstColumn) || !isPlainName(l.lastColumn))
                fail(QStringLiteral("colonne attendue après @ : « %1 »").arg(where));
        }
        // An empty size takes fontSize, which readPage set from the template before any section
        // line is read.
        l.pointSize = p[1].trimmed().isEmpty() ? fontSize : pointSize(p[1]);
        for (const QString& word : p[2].split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString w = word.toLower();
            if (w == u"bold") l.bold = true;
            else if (w == u"box") l.box = true;
            else fail(QStringLiteral("style inconnu « %1 »").arg(word));
        }
        l.sameRow = sameRow;
        QString text = p.mid(3).join(QLatin1Char('|'));
        // Only the one blank that follows the separator is dropped; any further leading blanks are
        // kept in the text.
        if (text.startsWith(QLatin1Char(' '))) text.remove(0, 1);
        l.segments = segments(text, resolve);
        return l;
    }
};

bool isLineKey(const QString& k) { return k == u"line" || k == u"cell"; }

// The reading of one template: its entries gathered first, then read section by section into
// the template, then the checks of the whole.
struct TemplateReader : Parser {
    // Compared in lower case, like the variant names gathered from the file.
    QString variant;  // the query variant asked for, or empty
    std::vector<Entry> entries;
    QStringList variants;  // the [query:name] sections of the file
    Template t;
    // Set by any entry of [cards] or [group], even one of the other language, so the final checks
    // see the section at all.
    bool hasCards = false, hasGroup = false;

    // Every `key = value` with its section (continuation lines, i.e. lines starting with a
    // blank, extend the value before them), so the letterhead table, the texts and the page
    // settings are known whatever the section order.
    void gatherEntries(const QStringList& lines) {
        QString section, variantName;
        for (int i = 0; i < lines.size(); ++i) {
            lineNo = i + 1;
            QString raw = lines[i];
            // Lines are split on '\n' alone, so a file saved with CRLF leaves a '\r' to remove
            // here.
            if (raw.endsWith(QLatin1Char('\r'))) raw.chop(1);
            const QString trimmed = raw.trimmed();
            // Blank and comment lines are skipped before the continuation test, so they neither
            // end nor extend the value being continued.
            if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')) || trimmed.startsWith(QLatin1Char(';'))) continue;
            if (trimmed.startsWith(QLatin1Char('['))) {
                sectionHead(trimmed, section, variantName);
                continue;
            }
            // A line starting with a blank extends the last entry gathered, joined by one space;
            // the trimmed text is never empty here, so front() exists.
            if (raw.front().isSpace()) {
                if (entries.empty()) fail(QStringLiteral("suite de ligne sans entrée"));
                entries.back().value += QLatin1Char(' ') + trimmed;
                continue;
            }
            const qsizetype eq = raw.indexOf(QLatin1Char('='));
            // The first '=' splits key from value, so a value may itself hold '='. No '=' at all,
            // or an empty key, is refused.
            if (eq <= 0) fail(QStringLiteral("« clé = valeur » attendu"));
            if (section.isEmpty()) fail(QStringLiteral("entrée hors section"));
            Entry e{section, variantName, raw.left(eq).trimmed().toLower(), QString(), raw.mid(eq + 1).trimmed(), i + 1};
            // "title.ar" becomes key "title", lang "ar"; "a.b.c" gives lang "b.c", which is
            // refused.
            const qsizetype dot = e.key.indexOf(QLatin1Char('.'));
            if (dot >= 0) {
                e.lang = e.key.mid(dot + 1);
                e.key = e.key.left(dot);
                if (e.lang != u"fr" && e.lang != u"ar") fail(QStringLiteral("langue inconnue « %1 » (fr ou ar)").arg(e.lang));
            }
            entries.push_back(e);
        }
        // The variant asked for is checked only once every section is known, so its position in
        // the file does not matter.
        if (!variant.isEmpty() && !variants.contains(variant.toLower()))
            throw Error(QStringLiteral("Modèle d'impression %1 incorrect : variante « %2 » de la requête absente").arg(file, variant));
    }

    // "[section]" or "[query:variant]".
    void sectionHead(const QString& trimmed, QString& section, QString& variantName) {
        if (!trimmed.endsWith(QLatin1Char(']'))) fail(QStringLiteral("section mal fermée"));
        // "[Query:Eleves]" gives section "query" and variant "eleves"; a colon in any other
        // section name is refused.
        section = trimmed.mid(1, trimmed.size() - 2).trimmed().toLower();
        variantName.clear();
        const qsizetype colon = section.indexOf(QLatin1Char(':'));
        if (colon < 0) return;
        variantName = section.mid(colon + 1).trimmed();
        section = section.left(colon).trimmed();
        if (section != u"query" || !isPlainName(variantName))
            fail(QStringLiteral("section inconnue [%1]").arg(trimmed.mid(1, trimmed.size() - 2).trimmed()));
        variants << variantName;
    }

    bool kept(const Entry& e) const { return e.lang.isEmpty() || e.lang == language; }

    // A key set once per section (or variant): an entry of the print's language wins over a
    // plain one, a later entry over an earlier one.
    const Entry* pick(const QString& s, const QString& v, const QString& key) const {
        const Entry* plain = nullptr;
        const Entry* own = nullptr;
        for (const Entry& e : entries)
            if (e.section == s && e.variant == v && e.key == key) {
                if (e.lang.isEmpty()) plain = &e;
                else if (e.lang == language) own = &e;
            }
        return own ? own : plain;
    }

    const Entry* pickQuery(const QString& key) const {
        // The choice is made per key: a variant that gives only `where` still takes `select` and
        // `from` from the plain [query].
        if (!variant.isEmpty())
            if (const Entry* e = pick(QStringLiteral("query"), variant.toLower(), key)) return e;
        return pick(QStringLiteral("query"), QString(), key);
    }

    // Texts and the letterhead table first: lines refer to them.
    void readTextsAndLetterhead() {
        // Every language goes into the index; the choice among them waits for namedText. The
        // stored pointers reach into entries, which no longer grows once gatherEntries has
        // returned.
        for (const Entry& e : entries) {
            lineNo = e.line;
            if (e.section != u"texts") continue;
            if (!isPlainName(e.key)) fail(QStringLiteral("nom de texte incorrect « %1 »").arg(e.key));
            QHash<QString, const Entry*>& byLang = texts[e.key];
            if (byLang.contains(e.lang)) fail(QStringLiteral("texte « %1 » donné deux fois").arg(e.key));
            byLang.insert(e.lang, &e);
        }
        if (const Entry* e = pickQuery(QStringLiteral("letterhead"))) {
            lineNo = e->line;
            if (!isPlainName(e->value)) fail(QStringLiteral("nom de table attendu au lieu de « %1 »").arg(e->value));
            t.letterhead = e->value;
        }
        // Copied into Parser before any line is parsed, so that `{table.field}` placeholders can
        // be recognised.
        letterhead = t.letterhead;
    }

    // Page settings: every entry is checked, the one of the print's language is kept.
    void readPage() {
        for (const Entry& e : entries) {
            if (e.section != u"page") continue;
            lineNo = e.line;
            // Every [page] entry is checked, including those of the other language and those that
            // are overridden; only the one pick chooses sets the template.
            pageSetting(e, pick(e.section, QString(), e.key) == &e);
        }
        fontSize = t.fontSize;
    }

    void pageSetting(const Entry& e, bool use) {
        // Blanks and commas both separate values: "10, 15 10 20" yields four margins.
        static const QRegularExpression blanks(QStringLiteral("[\\s,]+"));
        const QString& k = e.key;
        const QString& v = e.value;
        if (k == u"size") {
            const QString n = v.toLower();
            QPageSize::PageSizeId id = QPageSize::A4;
            if (n == u"a4") id = QPageSize::A4;
            else if (n == u"a3") id = QPageSize::A3;
            else if (n == u"letter") id = QPageSize::Letter;
            else fail(QStringLiteral("format de page inconnu « %1 »").arg(v));
            if (use) t.pageSize = id;
        } else if (k == u"orientation") {
            QPageLayout::Orientation o = QPageLayout::Portrait;
            if (v.compare(u"landscape", Qt::CaseInsensitive) == 0) o = QPageLayout::Landscape;
            else if (v.compare(u"portrait", Qt::CaseInsensitive) != 0) fail(QStringLiteral("orientation inconnue « %1 »").arg(v));
            if (use) t.orientation = o;
        } else if (k == u"direction") {
            Qt::LayoutDirection d = Qt::LeftToRight;
            if (v.compare(u"rtl", Qt::CaseInsensitive) == 0) d = Qt::RightToLeft;
            else if (v.compare(u"ltr", Qt::CaseInsensitive) != 0) fail(QStringLiteral("sens inconnu « %1 »").arg(v));
            if (use) t.direction = d;
        } else if (k == u"margins") {
            const QStringList m = v.split(blanks, Qt::SkipEmptyParts);
            if (m.size() != 4) fail(QStringLiteral("quatre marges attendues"));
            // The order is left, top, right, bottom, in millimetres: printableArea subtracts them
            // from the page size in millimetres.
            const QMarginsF margins(number(m[0], 0, 100), number(m[1], 0, 100), number(m[2], 0, 100), number(m[3], 0, 100));
            if (use) t.margins = margins;
        } else if (k == u"font") {
            if (v.isEmpty()) fail(QStringLiteral("police attendue"));
            if (use) t.font = v;
        } else if (k == u"font_size") {
            const double size = pointSize(v);
            if (use) t.fontSize = size;
        } else if (k == u"title") {
            // The title's placeholders are resolved only when the entry belongs to this print's
            // language.
            std::vector<Segment> heading = segments(v, kept(e));
            if (use) {
                t.heading = std::move(heading);
                t.headingLine = e.line;
            }
        } else if (k == u"layout") {
            LayoutKind l = LayoutKind::Table;
            if (v.compare(u"document", Qt::CaseInsensitive) == 0) l = LayoutKind::Document;
            else if (v.compare(u"cards", Qt::CaseInsensitive) == 0) l = LayoutKind::Cards;
            else if (v.compare(u"table", Qt::CaseInsensitive) != 0) fail(QStringLiteral("mise en page inconnue « %1 »").arg(v));
            if (use) t.layout = l;
        } else {
            fail(QStringLiteral("clé inconnue « %1 »").arg(k));
        }
    }

    // The other sections, entry by entry.
    void readSections() {
        // Entries are read in file order, so the lines of a band and the columns keep the order
        // they have in the file.
        for (const Entry& e : entries) {
            lineNo = e.line;
            const QString& s = e.section;
            if (s == u"page" || s == u"texts") continue;
            else if (s == u"query") queryEntry(e);
            else if (s == u"columns") columnEntry(e);
            else if (s == u"group") groupEntry(e);
            else if (s == u"cards") cardsEntry(e);
            else if (s == u"title" || s == u"page-header" || s == u"page-footer" || s == u"summary") bandEntry(e);
            else fail(QStringLiteral("section inconnue [%1]").arg(s));
        }
    }

    // [query] keys are read by readQuery(); here they are checked.
    void queryEntry(const Entry& e) {
        const QString& k = e.key;
        const QString& v = e.value;
        if (k == u"written") {
            if (!isPlainName(v)) fail(QStringLiteral("nom de table attendu au lieu de « %1 »").arg(v));
        } else if (k == u"select" || k == u"from" || k == u"where" || k == u"order") {
            // SQL parts name their values ":name"; a '?' anywhere in them is refused.
            if (v.contains(QLatin1Char('?'))) fail(QStringLiteral("une valeur de la requête se nomme « :nom », pas « ? »"));
        } else if (k != u"letterhead") {
            fail(QStringLiteral("clé inconnue « %1 »").arg(k));
        }
    }

    void columnEntry(const Entry& e) {
        if (e.key != u"column") fail(QStringLiteral("clé inconnue « %1 »").arg(e.key));
        const QStringList c = e.value.split(QLatin1Char('|'));
        if (c.size() < 4) fail(QStringLiteral("« titre | champ | largeur | alignement | format » attendu"));
        Column col;
        col.line = e.line;
        col.caption = segments(c[0].trimmed(), kept(e));
        col.field = c[1].trimmed();
        // A width is above 0 and at most 1000; the format after the fourth '|' is joined again, so
        // it may hold '|'.
        col.width = number(c[2], 0, 1000, true);
        col.align = align(c[3]);
        col.format = c.size() > 4 ? c.mid(4).join(QLatin1Char('|')).trimmed() : QString();
        checkFormat(col.format);
        if (col.field.isEmpty()) fail(QStringLiteral("champ de colonne vide"));
        // Only kept entries add a column: "column.ar" lines shape Arabic prints only.
        if (kept(e)) t.columns.push_back(col);
    }

    void groupEntry(const Entry& e) {
        hasGroup = true;
        const QString& k = e.key;
        if (k == u"by") {
            if (e.value.isEmpty()) fail(QStringLiteral("champ attendu"));
            if (pick(e.section, QString(), k) == &e) {
                t.groupBy = e.value;
                t.groupLine = e.line;
            }
        } else if (k == u"header" || k == u"header_cell" || k == u"footer" || k == u"footer_cell") {
            const bool cell = k.endsWith(u"cell");
            std::vector<TextLine>& target = k.startsWith(u"header") ? t.groupHeader : t.groupFooter;
            TextLine l = textLine(e.value, cell, kept(e));
            if (kept(e)) {
                // A cell continues the row of the line before it, so it needs an earlier kept line
                // in the same header or footer.
                if (cell && target.empty()) fail(QStringLiteral("« %1 » sans ligne avant").arg(k));
                target.push_back(std::move(l));
            }
        } else {
            fail(QStringLiteral("clé inconnue « %1 »").arg(k));
        }
    }

    void cardsEntry(const Entry& e) {
        static const QRegularExpression blanks(QStringLiteral("[\\s,]+"));
        hasCards = true;
        const QString& k = e.key;
        const QString& v = e.value;
        const bool use = pick(e.section, QString(), k) == &e;
        if (k == u"size") {
            const QStringList m = v.split(blanks, Qt::SkipEmptyParts);
            if (m.size() != 2) fail(QStringLiteral("largeur et hauteur attendues (mm)"));
            // Width and height are both in millimetres, each from 5 to 1000.
            const double w = number(m[0], 5, 1000), h = number(m[1], 5, 1000);
            if (use) {
                t.cards.width = w;
                t.cards.height = h;
            }
        } else if (k == u"gap") {
            const QStringList m = v.split(blanks, Qt::SkipEmptyParts);
            if (m.size() != 1 && m.size() != 2) fail(QStringLiteral("un ou deux écarts attendus (mm)"));
            // With one value m.value(size - 1) is m[0], so "gap = 4" gives 4 in both directions
            // and "gap = 4 6" gives across 4, down 6.
            const double a = number(m[0], 0, 100), d = number(m.value(m.size() - 1), 0, 100);
            if (use) {
                t.cards.gapAcross = a;
                t.cards.gapDown = d;
            }
        } else if (k == u"padding") {
            const double pad = number(v, 0, 50);
            if (use) t.cards.padding = pad;
        } else if (k == u"frame") {
            const bool b = yesNo(v);
            if (use) t.cards.frame = b;
        } else if (k == u"cut_marks") {
            const bool b = yesNo(v);
            if (use) t.cards.cutMarks = b;
        } else if (isLineKey(k)) {
            TextLine l = textLine(v, k == u"cell", kept(e));
            if (!l.firstColumn.isEmpty()) fail(QStringLiteral("une fiche n'a pas de colonnes (@)"));
            if (kept(e)) {
                if (k == u"cell" && t.cards.lines.empty()) fail(QStringLiteral("« cell » sans « line » avant"));
                t.cards.lines.push_back(std::move(l));
            }
        } else {
            fail(QStringLiteral("clé inconnue « %1 »").arg(k));
        }
    }

    // [title], [page-header], [page-footer], [summary]: lines and cells.
    void bandEntry(const Entry& e) {
        const QString& s = e.section;
        if (!isLineKey(e.key)) fail(QStringLiteral("clé inconnue « %1 »").arg(e.key));
        // Any section that reaches this point other than the first three is [summary], since
        // readSections routes only these four here.
        std::vector<TextLine>& target = s == u"title" ? t.title
                                        : s == u"page-header" ? t.pageHeader
                                        : s == u"page-footer" ? t.pageFooter
                                                              : t.summary;
        TextLine l = textLine(e.value, e.key == u"cell", kept(e));
        if (kept(e)) {
            if (e.key == u"cell" && target.empty()) fail(QStringLiteral("« cell » sans « line » avant"));
            target.push_back(std::move(l));
        }
    }

    // Without a title of its own the print is named by its headline: the first of the largest
    // lines of [title].
    void nameByHeadline() {
        // A [page] title wins. Otherwise the line of the largest size is used, and a strict '>'
        // keeps the first of equal sizes. Lines without segments are passed over.
        if (!t.heading.empty()) return;
        const TextLine* headline = nullptr;
        for (const TextLine& l : t.title)
            if (!l.segments.empty() && (!headline || l.pointSize > headline->pointSize)) headline = &l;
        if (headline) {
            t.heading = headline->segments;
            t.headingLine = headline->line;
        }
    }

    // The query as the variant and the language choose it.
    void readQuery() {
        for (const QString& key : {QStringLiteral("select"), QStringLiteral("from"), QStringLiteral("where"), QStringLiteral("order"),
                                  QStringLiteral("written")}) {
            const Entry* e = pickQuery(key);
            if (!e) continue;
            // The line of each query part is kept in the template, for messages raised once the
            // query is run.
            t.queryLines.insert(key, e->line);
            QString& target = key == u"select" ? t.select
                              : key == u"from" ? t.from
                              : key == u"where" ? t.where
                              : key == u"order" ? t.order
                                                : t.written;
            target = e->value;
        }
        lineNo = 0;
        // select and from are both required; refuse names no line, since either part may come from
        // the plain query or from a variant.
        if (t.select.isEmpty() || t.from.isEmpty()) refuse(QStringLiteral("requête incomplète (select, from)"));
    }

    [[noreturn]] void refuse(const QString& what) const {
        throw Error(QStringLiteral("Modèle d'impression %1 incorrect : %2").arg(file, what));
    }

    // The printable area must hold something; its size in millimetres.
    QSizeF printableArea() {
        // A4 portrait is 210 × 297 mm; landscape swaps the sides first. With margins of 10 mm on
        // each side the area is 190 × 277. Less than 20 mm either way is refused at the margins
        // line when there is one.
        QSizeF page = QPageSize(t.pageSize).size(QPageSize::Millimeter);
        if (t.orientation == QPageLayout::Landscape) page.transpose();
        const QSizeF area(page.width() - t.margins.left() - t.margins.right(),
                          page.height() - t.margins.top() - t.margins.bottom());
        if (area.width() < 20 || area.height() < 20) {
            if (const Entry* e = pick(QStringLiteral("page"), QString(), QStringLiteral("margins"))) lineNo = e->line;
            fail(QStringLiteral("marges plus grandes que la page"));
        }
        return area;
    }

    // Totals exist after the rows they cover: elsewhere a sum would print a silent zero.
    void checkSums() {
        auto noSums = [&](const std::vector<Segment>& segments, int line) {
            for (const Segment& s : segments)
                if (s.kind == Segment::Kind::Sum) {
                    lineNo = line;
                    fail(QStringLiteral("une somme s'imprime dans [summary] ou dans « footer » de [group]"));
                }
        };
        // A sum needs the rows it covers before it; among the bands only [summary] and the group
        // footer come after rows, so every other place is refused.
        for (const auto* lines : {&t.title, &t.pageHeader, &t.pageFooter, &t.groupHeader, &t.cards.lines})
            for (const TextLine& l : *lines) noSums(l.segments, l.line);
        noSums(t.heading, t.headingLine);
        for (const Column& c : t.columns) noSums(c.caption, c.line);
        lineNo = 0;
    }

    // A card fits the printable area and its lines fit the card: a card never runs over.
    void checkCards(const QSizeF& printable) {
        // Cards take neither [columns] nor [group]; hasGroup counts even a [group] entry of the
        // other language.
        if (!t.columns.empty() || hasGroup) refuse(QStringLiteral("une mise en page en fiches n'a ni [columns] ni [group]"));
        if (t.cards.width <= 0) refuse(QStringLiteral("[cards] sans « size »"));
        if (t.cards.lines.empty()) refuse(QStringLiteral("[cards] sans ligne"));
        const Entry* size = pick(QStringLiteral("cards"), QString(), QStringLiteral("size"));
        lineNo = size ? size->line : 0;
        // The 1e-9 margin lets a card exactly as large as the area pass despite rounding in the
        // page size.
        if (t.cards.width > printable.width() + 1e-9 || t.cards.height > printable.height() + 1e-9)
            fail(QStringLiteral("fiche plus grande que la partie imprimable de la page"));
        // Padding applies on both sides, so twice the padding must stay below the card's smaller
        // side.
        if (2 * t.cards.padding >= std::min(t.cards.width, t.cards.height)) fail(QStringLiteral("marge intérieure trop grande pour la fiche"));
        double used = 0;
        // Example: a card 50 mm high with 5 mm padding leaves 40 mm, about 113.4 points. At 9
        // points each line costs 14.4, so seven lines (100.8) fit and the eighth (115.2) is
        // refused. Cell lines share the row before them and cost nothing.
        const double room = (t.cards.height - 2 * t.cards.padding) * kMmToPt;
        for (const TextLine& l : t.cards.lines) {
            if (l.sameRow) continue;
            used += l.pointSize * kLineFactor;
            if (used > room + 1e-6) {
                lineNo = l.line;
                fail(QStringLiteral("les lignes de la fiche dépassent sa hauteur"));
            }
        }
    }

    // A table has columns, and a text placed over columns names columns of the table.
    void checkColumns() {
        if (hasCards) refuse(QStringLiteral("[cards] sans « layout = cards »"));
        if (t.columns.empty()) refuse(QStringLiteral("aucune colonne"));
        for (const auto* lines : {&t.title, &t.pageHeader, &t.pageFooter, &t.summary, &t.groupHeader, &t.groupFooter})
            for (const TextLine& l : *lines)
                for (const QString& field : {l.firstColumn, l.lastColumn}) {
                    if (field.isEmpty()) continue;
                    bool found = false;
                    for (const Column& c : t.columns) found = found || c.field.compare(field, Qt::CaseInsensitive) == 0;
                    if (!found) {
                        lineNo = l.line;
                        fail(QStringLiteral("aucune colonne « %1 »").arg(field));
                    }
                }
    }
};

}  // namespace

Template loadTemplate(const QString& path, Language language, const QString& variant) {
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Fichier %1 Absent").arg(QFileInfo(path).fileName()));
    TemplateReader r;
    r.file = QFileInfo(path).fileName();
    r.language = languageCode(language);
    r.variant = variant;
    r.t.name = r.file;
    // The file is read as UTF-8 and split on '\n'. The steps below must keep this order: texts and
    // the letterhead before any placeholder is parsed, the font size before band lines are read,
    // bands before the headline, and the printable area before checkCards.
    r.gatherEntries(QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')));
    r.readTextsAndLetterhead();
    r.readPage();
    r.readSections();
    r.nameByHeadline();
    r.readQuery();
    const QSizeF printable = r.printableArea();
    r.checkSums();
    if (r.t.layout == LayoutKind::Cards)
        r.checkCards(printable);
    else
        r.checkColumns();
    return r.t;
}

}  // namespace report
