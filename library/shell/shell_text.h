// Message texts shared by the library's shell windows.
#pragma once

#include <QString>

namespace lib {

// prefix ("Erreur N° ", "Erreur n° ") + the number with a blank where a plus sign would stand
// + line feed + description.
QString texteErreur(const QString& prefix, int number, const QString& description);

}  // namespace lib
