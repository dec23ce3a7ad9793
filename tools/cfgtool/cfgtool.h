// Writes the settings files of an establishment: trvl_crp.CFG (passwords, language, identity)
// or PRM_klvn.CFG (identity). Used to set up a program folder and by the tests.
#pragma once

#include <QString>
#include <QStringList>

namespace cfgtool {

struct Establishment {
    QString name, line2, wilaya;        // French
    QString aName, aLine2, aWilaya;     // Arabic
    QString password, password2;        // optional
    int language = 1;                   // 1 Arabic, -1 French
};

// Checks the texts: no '"' (the hand-over file escapes nothing), within the field widths, and
// representable one byte per character. Returns the first problem, empty when none.
QString check(const Establishment& e);

// Write into `folder`; return an error text, empty on success.
QString writeSettings(const QString& folder, const Establishment& e);     // trvl_crp.CFG
QString writeAlternative(const QString& folder, const Establishment& e);  // PRM_klvn.CFG

// Clears the access password of `level` (1 or 2) in the trvl_crp.CFG of `folder`: that record
// then holds no password; every other record (the other password, the language, the identity)
// stays as it is. For the administrator of a program folder whose password was forgotten.
QString clearPassword(const QString& folder, int level);

// Runs the command line (arguments without the program name); returns the exit code and
// writes messages to stderr.
int run(const QStringList& arguments);

}  // namespace cfgtool
