/*
 * Reads and writes the language file, whose items are separated by commas or line ends and whose
 * second item is the language code, and flips the typing keyboard between its two layouts.
 * Lit_Langue_Ini parses with readItems the same layout that Ecrit_Langue_Ini writes, and both
 * reach the file through languageFilePath. Bascule_Clavier touches only Etat_Clavier and the
 * system layout.
 */
#include "common/base/language.h"

#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "platform/os/os.h"

#include <QFile>
#include <QStringList>

namespace common {

namespace {

// The items of a sequential file: separated by commas or line ends, a quoted item taken
// without its quotes.
QStringList readItems(const QString& text)
{
    QStringList items;
    int i = 0;
    const int n = text.size();
    // Example: the text "Arabe"\r\n-1\r\n gives the two items Arabe and -1. The quoted item stops
    // at its closing quote, each \r\n pair ends an item, and the loop stops at the end of the text
    // without adding an empty last item.
    while (i < n) {
        while (i < n && text[i] == u' ')
            ++i;
        QString item;
        if (i < n && text[i] == u'"') {
            const int close = text.indexOf(u'"', i + 1);
            const int end = close < 0 ? n : close;
            item = text.mid(i + 1, end - i - 1);
            // An unclosed quote takes the rest of the text. Anything between a closing quote and
            // the next separator is dropped.
            i = close < 0 ? n : close + 1;
            while (i < n && text[i] != u',' && text[i] != u'\r' && text[i] != u'\n')
                ++i;
        } else {
            const int start = i;
            while (i < n && text[i] != u',' && text[i] != u'\r' && text[i] != u'\n')
                ++i;
            item = text.mid(start, i - start).trimmed();
        }
        items << item;
        if (i < n && text[i] == u'\r')
            ++i;
        if (i < n && (text[i] == u'\n' || text[i] == u','))
            ++i;
    }
    return items;
}

}  // namespace

QString languageFilePath()
{
    const QString folder =
        globals::Repertoire_Windows.isEmpty() ? os::systemFolder() : globals::Repertoire_Windows;
    return os::join(folder, QStringLiteral("\\kelvan.INI"));
}

void Lit_Langue_Ini()
{
    // Set before any check, so a missing, unreadable or short file leaves the default of 1.
    globals::Langue_Courante = 1;
    const QString path = languageFilePath();
    if (!Fichier_Existe(path, 0))
        return;
    QFile f(os::resolve(path));
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QStringList items = readItems(os::fromAnsi(f.readAll()));
    if (items.size() >= 2) {
        bool ok = false;
        const int v = items[1].toInt(&ok);
        if (ok && v == -1)
            globals::Langue_Courante = -1;
    }
}

bool Ecrit_Langue_Ini()
{
    if (globals::Langue_Courante != 1 && globals::Langue_Courante != -1)
        globals::Langue_Courante = 1;
    return os::writeWholeFile(os::resolve(languageFilePath()),
                              os::toAnsi(QStringLiteral("\"Arabe\"\r\n") + QString::number(globals::Langue_Courante) +
                                         QStringLiteral("\r\n")));
}

void Bascule_Clavier()
{
    globals::Etat_Clavier = static_cast<int16_t>(-globals::Etat_Clavier);
    os::toggleKeyboardLayout(globals::Etat_Clavier == -1);
    os::beep();
}

}  // namespace common
