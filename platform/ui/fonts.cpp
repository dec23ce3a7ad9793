/*
 * Maps the font family names the screens were designed with to lists of installed families, tried
 * in the order given. These lists are also registered as Qt substitutions. Lookup trims and
 * lowercases the name, so " Arial " finds "arial", and any unknown name falls back to the sans
 * list. designedFont makes sure the substitutions are installed once, then builds a font from the
 * list.
 */
#include "platform/ui/fonts.h"

#include <QHash>
#include <mutex>

namespace ui {

namespace {
// The order in each list is the order of preference. The Arabic lists put an Arabic family first,
// and the mono list ends with an Arabic sans.
const QStringList kSans = {"Noto Sans", "Noto Sans Arabic", "DejaVu Sans"};
const QStringList kSerif = {"Noto Serif", "Noto Naskh Arabic", "DejaVu Serif"};
const QStringList kArabicSans = {"Noto Sans Arabic", "Noto Sans", "DejaVu Sans"};
const QStringList kArabicNaskh = {"Noto Naskh Arabic", "Noto Serif", "DejaVu Serif"};
const QStringList kMono = {"Noto Sans Mono", "DejaVu Sans Mono", "Noto Sans Arabic"};

const QHash<QString, QStringList>& table()
{
    static const QHash<QString, QStringList> t = {
        {"ms sans serif", kSans},
        {"microsoft sans serif", kSans},
        {"arial", kSans},
        {"tahoma", kSans},
        {"verdana", kSans},
        {"comic sans ms", kSans},
        {"system", kSans},
        {"times new roman", kSerif},
        {"courier new", kMono},
        {"courier", kMono},
        {"arabic transparent", kArabicSans},
        {"simplified arabic", kArabicSans},
        {"simplified arabic fixed", kArabicSans},
        {"traditional arabic", kArabicNaskh},
        {"andalus", kArabicNaskh},
    };
    return t;
}
}  // namespace

QStringList fontFamilies(const QString& designed)
{
    // Unknown or empty names get kSans.
    return table().value(designed.trimmed().toLower(), kSans);
}

void installFontSubstitutions()
{
    // call_once makes the registration run only once, even if several threads call this.
    static std::once_flag once;
    std::call_once(once, [] {
        // Names in their usual case, matching the table's keys; fontFamilies lowercases them for
        // lookup.
        const QStringList designed = {"MS Sans Serif", "Microsoft Sans Serif", "Arial", "Tahoma",
                                      "Verdana", "Comic Sans MS", "System", "Times New Roman",
                                      "Courier New", "Courier", "Arabic Transparent",
                                      "Simplified Arabic", "Simplified Arabic Fixed",
                                      "Traditional Arabic", "Andalus"};
        for (const QString& name : designed)
            QFont::insertSubstitutions(name, fontFamilies(name));
    });
}

QFont designedFont(const QString& designed, double points, bool bold)
{
    installFontSubstitutions();
    QFont f;
    f.setFamilies(fontFamilies(designed));
    // Zero or a negative size leaves the default point size.
    if (points > 0)
        f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

}  // namespace ui
