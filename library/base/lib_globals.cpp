/*
 * Defines the library program's subscriber recordset and maps a Genre_Liste kind to its list
 * table's name, empty for any other kind.
 */
#include "library/base/lib_globals.h"

#include "common/state/globals.h"

namespace lib {

db::Recordset Rs_Abonne;

QString tableListe(int16_t genre)
{
    switch (genre) {
    case globals::Genre_Liste::Editeurs: return QStringLiteral("Editeurs");
    case globals::Genre_Liste::Collections: return QStringLiteral("Collections");
    case globals::Genre_Liste::Themes: return QStringLiteral("Themes");
    case globals::Genre_Liste::Auteurs: return QStringLiteral("Auteurs");
    default: return QString();
    }
}

}  // namespace lib
