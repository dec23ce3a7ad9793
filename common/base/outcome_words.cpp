/*
 * Turns a file-safety Outcome into the French sentences shown to the user: the cause with its
 * place, the file that was not written, then the next step. The four write causes get fixed
 * wording built from notWritten and nextStep. The other causes fall back to the outcome's own
 * detail or to a short generic line.
 */
#include "common/base/outcome_words.h"

namespace common {

namespace {

// The file that could not be written there, or the work as a whole when no file is named.
QString notWritten(const Outcome& o, const QString& done)
{
    if (o.file.isEmpty()) return QStringLiteral("rien n'a pu y être écrit");
    return o.file + QStringLiteral(" n'a pas pu y être ") + done;
}

// What the user does next: another place may be chosen for an archive or a key, never for the
// program's own folder.
QString nextStep(const Outcome& o, const QString& cure, const QString& elsewhere)
{
    // Example: with cure "Rebranchez-le", elsewhere "archivez ailleurs" and ownPlace false, this
    // gives "Rebranchez-le (ou archivez ailleurs), puis recommencez.". With ownPlace true the
    // parenthesis is left out.
    return cure + (o.ownPlace ? QString() : QStringLiteral(" (ou ") + elsewhere + QLatin1Char(')')) +
           QStringLiteral(", puis recommencez.");
}

}  // namespace

QString outcomeWords(const Outcome& o, const QString& elsewhere)
{
    switch (o.cause) {
    case Cause::None: return {};
    case Cause::DiskFull:
        // When no file is named, a full disk ends on a plain full stop instead of notWritten's
        // sentence about the whole work.
        return QStringLiteral("Espace disque insuffisant : le disque de ") + o.place + QStringLiteral(" est plein") +
               (o.file.isEmpty() ? QStringLiteral(".") : QStringLiteral(", ") + notWritten(o, QStringLiteral("copié."))) +
               u'\n' +
               nextStep(o,
                        o.ownPlace ? QStringLiteral("Libérez de la place sur le disque du dossier du programme")
                                   : QStringLiteral("Libérez de la place sur ce disque"),
                        elsewhere);
    case Cause::ReadOnlyMedium:
        return QStringLiteral("Le support de ") + o.place + QStringLiteral(" est en lecture seule : ") +
               notWritten(o, QStringLiteral("écrit")) + QStringLiteral(".\n") +
               nextStep(o, QStringLiteral("Retirez sa protection en écriture"), elsewhere);
    case Cause::NoRight:
        return QStringLiteral("Écriture refusée : le programme n'a pas le droit d'écrire dans ") + o.place +
               QStringLiteral(" (") + notWritten(o, QStringLiteral("écrit")) + QStringLiteral(").\n") +
               nextStep(o, QStringLiteral("Vérifiez les droits du dossier"), elsewhere);
    case Cause::PlaceGone:
        return o.place + QStringLiteral(" n'est plus accessible (clé retirée ou disque débranché) : ") +
               notWritten(o, QStringLiteral("copié")) + QStringLiteral(".\n") +
               nextStep(o, QStringLiteral("Rebranchez-le"), elsewhere);
    case Cause::SourceMissing:
    case Cause::DamagedSource:
    case Cause::Other: break;
    }
    // For a missing source, a damaged source or any other cause, the outcome's detail, when it has
    // one, takes precedence over both generic lines.
    if (!o.detail.isEmpty()) return o.detail;
    return o.cause == Cause::SourceMissing ? QStringLiteral("Fichier introuvable : ") + o.file
                                           : QStringLiteral("Écriture impossible dans ") + o.place;
}

}  // namespace common
