#include "library/shell/handover.h"

#include "common/globals.h"
#include "common/hooks.h"
#include "common/text_format.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"

#include <QFile>
#include <QSaveFile>
#include <limits>
#include <optional>

namespace lib {

namespace {

constexpr int kWidthName = 40;
constexpr int kWidthLine = 20;

QByteArray quoted(const QString& text, int width)
{
    return '"' + os::toAnsi(textfmt::fixedWidth(text, width)) + '"';
}

// Reads the items one after the other as the delimited sequential-read form does: a text
// between double quotes (commas included), else up to a comma or the end of the line.
class ItemReader {
public:
    explicit ItemReader(QString text) : text_(std::move(text)) {}

    std::optional<QString> next()
    {
        while (pos_ < text_.size() && (text_[pos_] == u' ' || text_[pos_] == u'\t'))
            ++pos_;
        if (pos_ >= text_.size())
            return std::nullopt;
        QString value;
        if (text_[pos_] == u'"') {
            const qsizetype end = text_.indexOf(u'"', pos_ + 1);
            const qsizetype stop = end < 0 ? lineEnd(pos_ + 1) : end;
            value = text_.mid(pos_ + 1, stop - pos_ - 1);
            pos_ = end < 0 ? stop : end + 1;
            // Whatever follows the closing quote up to the delimiter is skipped.
            while (pos_ < text_.size() && text_[pos_] != u',' && !isLineBreak(text_[pos_]))
                ++pos_;
        } else {
            qsizetype stop = pos_;
            while (stop < text_.size() && text_[stop] != u',' && !isLineBreak(text_[stop]))
                ++stop;
            value = text_.mid(pos_, stop - pos_).trimmed();
            pos_ = stop;
        }
        skipDelimiter();
        return value;
    }

private:
    static bool isLineBreak(QChar c) { return c == u'\r' || c == u'\n'; }
    qsizetype lineEnd(qsizetype from) const
    {
        while (from < text_.size() && !isLineBreak(text_[from]))
            ++from;
        return from;
    }
    void skipDelimiter()
    {
        if (pos_ >= text_.size())
            return;
        if (text_[pos_] == u',') {
            ++pos_;
            return;
        }
        if (text_[pos_] == u'\r')
            ++pos_;
        if (pos_ < text_.size() && text_[pos_] == u'\n')
            ++pos_;
    }

    QString text_;
    qsizetype pos_ = 0;
};

void readNumber(ItemReader& reader, int16_t& variable)
{
    const std::optional<QString> item = reader.next();
    if (!item)
        return;
    bool ok = false;
    const int value = item->trimmed().toInt(&ok);
    if (ok && value >= std::numeric_limits<int16_t>::min() &&
        value <= std::numeric_limits<int16_t>::max())
        variable = static_cast<int16_t>(value);
}

void readText(ItemReader& reader, QString& variable, int width)
{
    if (const std::optional<QString> item = reader.next())
        variable = textfmt::fixedWidth(*item, width);
}

void reportSchoolYearReplaced(int16_t year)
{
    const QString years = QString::number(year) + QLatin1Char('/') + QString::number(year + 1);
    const QString text =
        globals::Langue_Courante == 1
            ? QStringLiteral("السنة الدراسية في ملف التهيئة غير صحيحة") + QLatin1Char('\n') +
                  QStringLiteral("تم اعتماد السنة الدراسية ") + years
            : QStringLiteral("Année scolaire incorrecte dans le fichier d'initialisation.") +
                  QLatin1Char('\n') + QStringLiteral("L'année scolaire retenue est ") + years +
                  QLatin1Char('.');
    ui::message(text, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("EL SORVANE"));
}

}  // namespace

QByteArray encodeHandOver(const HandOver& h)
{
    const QByteArray crlf("\r\n");
    QByteArray out;
    out += QByteArray::number(h.region) + crlf;
    out += quoted(h.nomEtabF, kWidthName) + crlf;
    out += quoted(h.ligne2EtabF, kWidthLine) + crlf;
    out += quoted(h.wilayaF, kWidthLine) + crlf;
    out += quoted(h.nomEtabA, kWidthName) + crlf;
    out += quoted(h.ligne2EtabA, kWidthLine) + crlf;
    out += quoted(h.wilayaA, kWidthLine) + crlf;
    out += QByteArray::number(h.anneeScolaire) + crlf;
    out += QByteArray::number(h.langue) + crlf;
    return out;
}

bool writeHandOverFile(const QString& folder, const HandOver& handOver)
{
    const QString path =
        os::resolve(os::join(folder, QString::fromLatin1("\\") + kHandOverFile));
    QSaveFile file(path);  // the reader never sees a half-written file
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = encodeHandOver(handOver);
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

void applyHandOver(const QByteArray& bytes)
{
    using namespace globals;
    ItemReader reader(os::fromAnsi(bytes));
    readNumber(reader, Region_Alger);
    readText(reader, Nom_Etab_F, kWidthName);
    readText(reader, Ligne2_Etab_F, kWidthLine);
    readText(reader, Wilaya_F, kWidthLine);
    readText(reader, Nom_Etab_A, kWidthName);
    readText(reader, Ligne2_Etab_A, kWidthLine);
    readText(reader, Wilaya_A, kWidthLine);
    readNumber(reader, Annee_Scolaire);
    readNumber(reader, Langue_Courante);

    if (Langue_Courante != 1 && Langue_Courante != -1)
        Langue_Courante = 1;
    // A year the windows cannot show or compute with is replaced, and the user told so.
    if (Annee_Scolaire < 1990 || Annee_Scolaire > 2100) {
        Annee_Scolaire = defaultSchoolYear();
        reportSchoolYearReplaced(Annee_Scolaire);
    }
    Mode_Alger = modeAlgerFor(Wilaya_F);
}

void Lit_Fichier_Initialisation()
{
    const QString path = os::resolve(
        os::join(globals::Repertoire_Windows.isEmpty() ? os::systemFolder()
                                                       : globals::Repertoire_Windows,
                 QString::fromLatin1("\\") + kHandOverFile));
    QByteArray bytes;
    QFile file(path);
    if (file.exists() && file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // The language and the school year are set right even when nothing could be read.
    applyHandOver(bytes);
}

int16_t defaultSchoolYear(const QDate& today)
{
    return static_cast<int16_t>(today.month() <= 6 ? today.year() - 1 : today.year());
}

int16_t modeAlgerFor(const QString& wilayaF)
{
    return wilayaF.trimmed().toUpper() == QLatin1String("ALGER") ? 1 : 0;
}

int16_t regionShown(int16_t region)
{
    return region >= 1 && region <= 3 ? region : 1;
}

}  // namespace lib
