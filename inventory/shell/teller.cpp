#include "inventory/shell/teller.h"

namespace shell {

namespace {

// What could not be written there: the file, or the work as a whole.
QString what(const common::Outcome& o, const QString& verb)
{
    return o.file.isEmpty() ? QStringLiteral("rien n'a pu y être écrit") : o.file + QStringLiteral(" n'a pas pu y être ") + verb;
}

// The way out: another place may be chosen for an archive or a key, never for the program's own folder.
QString orElsewhere(const common::Outcome& o, const QString& own, const QString& other)
{
    return o.ownPlace ? own : other;
}

}  // namespace

QString tell(const common::Outcome& o)
{
    using common::Cause;
    switch (o.cause) {
    case Cause::None: return {};
    case Cause::DiskFull:
        return QStringLiteral("Espace disque insuffisant : le disque de ") + o.place + QStringLiteral(" est plein") +
               (o.file.isEmpty() ? QStringLiteral(".\n") : QStringLiteral(", ") + what(o, QStringLiteral("copié.\n"))) +
               orElsewhere(o, QStringLiteral("Libérez de la place sur le disque du dossier du programme, puis recommencez."),
                           QStringLiteral("Libérez de la place sur ce disque (ou choisissez-en un autre), puis recommencez."));
    case Cause::ReadOnlyMedium:
        return QStringLiteral("Le support de ") + o.place + QStringLiteral(" est en lecture seule : ") +
               what(o, QStringLiteral("écrit")) + QStringLiteral(".\n") +
               orElsewhere(o, QStringLiteral("Retirez sa protection en écriture, puis recommencez."),
                           QStringLiteral("Retirez sa protection en écriture (ou choisissez un autre emplacement), puis "
                                          "recommencez."));
    case Cause::NoRight:
        return QStringLiteral("Écriture refusée : le programme n'a pas le droit d'écrire dans ") + o.place +
               QStringLiteral(" (") + what(o, QStringLiteral("écrit")) + QStringLiteral(").\n") +
               orElsewhere(o, QStringLiteral("Vérifiez les droits du dossier, puis recommencez."),
                           QStringLiteral("Vérifiez les droits du dossier (ou choisissez un autre emplacement), puis "
                                          "recommencez."));
    case Cause::PlaceGone:
        return o.place + QStringLiteral(" n'est plus accessible (clé retirée ou disque débranché) : ") +
               what(o, QStringLiteral("copié")) + QStringLiteral(".\nRebranchez-le, puis recommencez.");
    case Cause::SourceMissing:
        return o.detail.isEmpty() ? QStringLiteral("Fichier introuvable : ") + o.file : o.detail;
    case Cause::DamagedSource:
    case Cause::Other: break;
    }
    return o.detail.isEmpty() ? QStringLiteral("Écriture impossible dans ") + o.place : o.detail;
}

namespace {
// Every window of the program words what the safety code did through this one teller.
[[maybe_unused]] const bool installed = (common::setTeller(&tell), true);
}  // namespace

}  // namespace shell
