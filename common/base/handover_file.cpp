/*
 * Turns the nine hand-over items into the file's bytes and back, and checks bytes before they are
 * trusted as such a file. encodeHandOver() builds each line with numberLine() or textLine();
 * decodeHandOver() and handOverProblem() both walk the text with the same ItemReader, so the check
 * and the read split items identically. The read helpers change a field only when its item is
 * present and readable. handOverFromGlobals() and handOverToGlobals() copy between the struct and
 * the globals, and the path helpers place the file.
 */
#include "common/base/handover_file.h"

#include "common/state/globals.h"
#include "common/texts/text_format.h"
#include "platform/os/os.h"

#include <QFile>
#include <limits>
#include <optional>

namespace common {

namespace {

// Encode and decode use the same widths, so a text written and read back keeps its padded length.
constexpr int kWidthName = 40;
constexpr int kWidthLine = 20;

QByteArray numberLine(int16_t value)
{
    return QByteArray::number(value) + "\r\n";
}

QByteArray textLine(const QString& text, int width)
{
    // The text is padded or cut to `width` before quoting, so each text line has a fixed number of
    // characters between its quotes.
    return '"' + os::toAnsi(textfmt::fixedWidth(text, width)) + "\"\r\n";
}

// The items one after the other, as the delimited sequential read takes them.
class ItemReader {
public:
    explicit ItemReader(QString text) : text_(std::move(text)) {}

    // Example: on `"Ab, c" x,12\r\n` the first call returns `Ab, c` untrimmed and skips ` x` and
    // the comma; the second returns `12`, trimmed, and consumes CR LF. An empty line gives an
    // empty string, not nullopt.
    std::optional<QString> next()
    {
        while (pos_ < text_.size() && (text_[pos_] == u' ' || text_[pos_] == u'\t'))
            ++pos_;
        // nullopt only when nothing but blanks remains, which is how a short file is told apart
        // from an empty item.
        if (pos_ >= text_.size())
            return std::nullopt;
        QString value;
        if (text_[pos_] == u'"') {
            const qsizetype end = text_.indexOf(u'"', pos_ + 1);
            // With no closing quote, the value runs to the end of the line and reading resumes
            // there.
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
    // Consumes one comma or one line break, whether CR LF, CR alone or LF alone, so CR LF never
    // yields an extra empty item.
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

// A missing item, text such as "abc", or a value like 40000 outside int16_t leaves `field` as it
// was.
void readNumber(ItemReader& reader, int16_t& field)
{
    const std::optional<QString> item = reader.next();
    if (!item)
        return;
    bool ok = false;
    const int value = item->trimmed().toInt(&ok);
    if (ok && value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max())
        field = static_cast<int16_t>(value);
}

// Only a present item replaces `field`, after being padded or cut to `width`.
void readText(ItemReader& reader, QString& field, int width)
{
    if (const std::optional<QString> item = reader.next())
        field = textfmt::fixedWidth(*item, width);
}

}  // namespace

QByteArray encodeHandOver(const HandOver& h)
{
    return numberLine(h.region) + textLine(h.nomEtabF, kWidthName) + textLine(h.ligne2EtabF, kWidthLine) +
           textLine(h.wilayaF, kWidthLine) + textLine(h.nomEtabA, kWidthName) + textLine(h.ligne2EtabA, kWidthLine) +
           textLine(h.wilayaA, kWidthLine) + numberLine(h.anneeScolaire) + numberLine(h.langue);
}

// Fields whose items are absent or unreadable keep what `into` already held, so the caller's
// defaults survive.
void decodeHandOver(const QByteArray& bytes, HandOver& into)
{
    ItemReader reader(os::fromAnsi(bytes));
    readNumber(reader, into.region);
    readText(reader, into.nomEtabF, kWidthName);
    readText(reader, into.ligne2EtabF, kWidthLine);
    readText(reader, into.wilayaF, kWidthLine);
    readText(reader, into.nomEtabA, kWidthName);
    readText(reader, into.ligne2EtabA, kWidthLine);
    readText(reader, into.wilayaA, kWidthLine);
    readNumber(reader, into.anneeScolaire);
    readNumber(reader, into.langue);
}

QString handOverProblem(const QByteArray& bytes)
{
    // Any byte below 0x20 other than CR, LF and tab, for example 0x1A, rejects the file before any
    // item is read.
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\r' && c != '\n' && c != '\t')
            return QStringLiteral("caractères de contrôle");
    ItemReader reader(os::fromAnsi(bytes));
    // Only items 1, 8 and 9 must be 16-bit numbers; items 2 to 7 accept any text. If the fourth
    // item is missing, the result is "fichier incomplet (3 éléments sur 9)". Items after the ninth
    // are not looked at.
    for (int item = 1; item <= 9; ++item) {
        const std::optional<QString> value = reader.next();
        if (!value)
            return QStringLiteral("fichier incomplet (") + QString::number(item - 1) +
                   QStringLiteral(" éléments sur 9)");
        if (item == 1 || item >= 8) {
            bool ok = false;
            const int number = value->trimmed().toInt(&ok);
            if (!ok || number < std::numeric_limits<int16_t>::min() || number > std::numeric_limits<int16_t>::max())
                return QStringLiteral("l'élément ") + QString::number(item) + QStringLiteral(" n'est pas un nombre");
        }
    }
    return {};
}

QString handOverPath(const QString& folder)
{
    return os::resolve(os::join(folder, QLatin1Char('\\') + QString::fromLatin1(kHandOverFile)));
}

QString handOverFolder()
{
    // Before Repertoire_Windows is set, the system folder is used.
    return globals::Repertoire_Windows.isEmpty() ? os::systemFolder() : globals::Repertoire_Windows;
}

bool writeHandOverFile(const QString& folder, const HandOver& handOver)
{
    return os::writeWholeFile(handOverPath(folder), encodeHandOver(handOver));
}

QByteArray readHandOverFile(const QString& path)
{
    QFile file(path);
    // A missing or unopenable file gives empty bytes, which handOverProblem() reports as
    // incomplete.
    return file.exists() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

HandOver handOverFromGlobals()
{
    using namespace globals;
    return {.region = Region_Alger,
            .nomEtabF = Nom_Etab_F,
            .ligne2EtabF = Ligne2_Etab_F,
            .wilayaF = Wilaya_F,
            .nomEtabA = Nom_Etab_A,
            .ligne2EtabA = Ligne2_Etab_A,
            .wilayaA = Wilaya_A,
            .anneeScolaire = Annee_Scolaire,
            .langue = Langue_Courante};
}

void handOverToGlobals(const HandOver& h)
{
    using namespace globals;
    Region_Alger = h.region;
    Nom_Etab_F = h.nomEtabF;
    Ligne2_Etab_F = h.ligne2EtabF;
    Wilaya_F = h.wilayaF;
    Nom_Etab_A = h.nomEtabA;
    Ligne2_Etab_A = h.ligne2EtabA;
    Wilaya_A = h.wilayaA;
    Annee_Scolaire = h.anneeScolaire;
    Langue_Courante = h.langue;
}

}  // namespace common
