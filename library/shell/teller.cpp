#include "library/shell/teller.h"

namespace lib {

namespace {

// The library's one database, or the work as a whole when no file is named.
QString notWritten(const common::Outcome& o, const char* done)
{
    if (o.file.isEmpty()) return QStringLiteral("rien n'a pu y être écrit");
    return o.file + QStringLiteral(" n'a pas pu y être ") + QString::fromUtf8(done);
}

// What the librarian does next: an archive may go elsewhere, the program folder may not.
QString nextStep(const common::Outcome& o, const char* cure)
{
    return QString::fromUtf8(cure) + (o.ownPlace ? QStringLiteral(", puis recommencez.")
                                                 : QStringLiteral(" (ou archivez ailleurs), puis recommencez."));
}

}  // namespace

QString tell(const common::Outcome& o)
{
    using common::Cause;
    switch (o.cause) {
    case Cause::None: return {};
    case Cause::DiskFull:
        return QStringLiteral("Espace disque insuffisant : le disque de ") + o.place + QStringLiteral(" est plein") +
               (o.file.isEmpty() ? QStringLiteral(".") : QStringLiteral(", ") + notWritten(o, "copié.")) + u'\n' +
               nextStep(o, o.ownPlace ? "Libérez de la place sur le disque du dossier du programme" : "Libérez de la place sur ce disque");
    case Cause::ReadOnlyMedium:
        return QStringLiteral("Le support de ") + o.place + QStringLiteral(" est en lecture seule : ") + notWritten(o, "écrit") +
               QStringLiteral(".\n") + nextStep(o, "Retirez sa protection en écriture");
    case Cause::NoRight:
        return QStringLiteral("Écriture refusée : le programme n'a pas le droit d'écrire dans ") + o.place + QStringLiteral(" (") +
               notWritten(o, "écrit") + QStringLiteral(").\n") + nextStep(o, "Vérifiez les droits du dossier");
    case Cause::PlaceGone:
        return o.place + QStringLiteral(" n'est plus accessible (clé retirée ou disque débranché) : ") + notWritten(o, "copié") +
               QStringLiteral(".\n") + nextStep(o, "Rebranchez-le");
    case Cause::SourceMissing:
    case Cause::DamagedSource:
    case Cause::Other: break;
    }
    if (!o.detail.isEmpty()) return o.detail;
    return o.cause == Cause::SourceMissing ? QStringLiteral("Fichier introuvable : ") + o.file
                                           : QStringLiteral("Écriture impossible dans ") + o.place;
}

namespace {
// Every window of the program words what the safety code did through this one teller.
[[maybe_unused]] const bool installed = (common::setTeller(&tell), true);
}  // namespace

}  // namespace lib
