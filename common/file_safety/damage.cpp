/*
 * Turns a database file's condition into the users' wording: findDamage() checks presence, then
 * that the file is a database, then the engine's integrity or quick check, then the required
 * tables, and stops at the first failure as a Damage. damageText() and damageFact() word such a
 * Damage. whatHappened() gives the first sentence and whatToDo() adds the advice, which depends on
 * the context. damageOfError() maps an engine error number to the same kinds, so both routes share
 * this wording.
 */
#include "common/file_safety/damage.h"

#include "platform/os/os.h"
#include "platform/ui/progress.h"

#include <QDir>
#include <QFileInfo>

namespace common {

namespace {

// Absent names a folder: for a Copy, the folder holding the file by its own name; otherwise the
// program folder.
QString whatHappened(DamageKind kind, const QString& file, DamageContext context, const QStringList& tables)
{
    const QString name = QFileInfo(file).fileName();
    switch (kind) {
    case DamageKind::Absent:
        return QStringLiteral("Le fichier ") + name + QStringLiteral(" est absent ") +
               (context == DamageContext::Copy ? QStringLiteral("du dossier ") + QFileInfo(file).dir().dirName()
                                               : QStringLiteral("du dossier du programme")) +
               QLatin1Char('.');
    case DamageKind::NotADatabase:
        return QStringLiteral("Le fichier ") + name +
               QStringLiteral(" est endommagé : ce n'est plus une base de données (il est vide ou son contenu a été écrasé).");
    case DamageKind::Unreadable:
        return QStringLiteral("Le fichier ") + name +
               QStringLiteral(" est endommagé : une partie de son contenu ne peut plus être lue.");
    case DamageKind::TablesMissing:
        // The count picks the grammar: {"Stock", "Clients"} gives "les tables Stock, Clients en
        // ont disparu."; a single table, or an empty list through value(0), gives "la table … en a
        // disparu."
        return QStringLiteral("Le fichier ") + name + QStringLiteral(" est endommagé : ") +
               (tables.size() > 1 ? QStringLiteral("les tables ") + tables.join(QStringLiteral(", ")) +
                                        QStringLiteral(" en ont disparu.")
                                  : QStringLiteral("la table ") + tables.value(0) + QStringLiteral(" en a disparu."));
    }
    // Reached only for a value outside the enumeration; the sentence is then empty.
    return {};
}

QString whatToDo(DamageKind kind, DamageContext context)
{
    // Context decides first: Copy and Unguarded give one advice whatever the kind, and Repair
    // gives one of two depending only on whether the file is absent.
    switch (context) {
    case DamageContext::Copy: return QStringLiteral("Cette copie ne peut servir : prenez-en une autre.");
    case DamageContext::Repair:
        return kind == DamageKind::Absent
                   ? QStringLiteral("Remettez-le en place, ou reprenez sa dernière sauvegarde s'il en a une.")
                   : QStringLiteral("La réparation ne peut rien en tirer : reprenez sa dernière sauvegarde.");
    case DamageContext::Unguarded:
        // Missing, it is made anew empty: moving the spoilt file aside keeps it for whoever can
        // read it and lets the work go on.
        return QStringLiteral("Le programme n'en garde pas de sauvegarde et ne le répare pas : remettez en place une "
                              "copie que vous en avez faite, ou déplacez-le hors du dossier pour repartir d'une base vide.");
    // Only the program's own database goes on to advice chosen by the kind of damage.
    case DamageContext::Database: break;
    }
    switch (kind) {
    case DamageKind::Absent: return QStringLiteral("Remettez-le en place, ou reprenez sa dernière sauvegarde s'il en a une.");
    case DamageKind::NotADatabase: return QStringLiteral("Reprenez sa dernière sauvegarde : la réparation ne peut rien en tirer.");
    case DamageKind::Unreadable:
        return QStringLiteral("Reprenez sa dernière sauvegarde, ou réparez la base pour garder ce qui reste lisible.");
    case DamageKind::TablesMissing: return QStringLiteral("Reprenez sa dernière sauvegarde.");
    }
    return {};
}

}  // namespace

QString damageText(DamageKind kind, const QString& file, DamageContext context, const QStringList& tables)
{
    return whatHappened(kind, file, context, tables) + QLatin1Char(' ') + whatToDo(kind, context);
}

QString damageFact(DamageKind kind, const QString& file, DamageContext context, const QStringList& tables)
{
    return whatHappened(kind, file, context, tables);
}

std::optional<Damage> findDamage(const QString& path, const QStringList& tables, bool quick, const QString& shownAs)
{
    const QString file = os::resolve(path);
    // Each step needs the previous one to pass: the integrity check needs a database file, and the
    // tables are looked up only in a file that passed the check.
    if (!QFileInfo(file).isFile()) return Damage{DamageKind::Absent, {}};
    if (!db::isDatabaseFile(file)) return Damage{DamageKind::NotADatabase, {}};
    bool sound = false;
    {
        ui::Progress progress(QStringLiteral("Vérification de ") + (shownAs.isEmpty() ? QFileInfo(file).fileName() : shownAs));
        sound = quick ? db::quickCheckDatabase(file, progress.callback()) : db::checkDatabase(file, progress.callback());
    }
    if (!sound) return Damage{DamageKind::Unreadable, {}};
    if (const QStringList missing = tablesGone(file, tables); !missing.isEmpty())
        return Damage{DamageKind::TablesMissing, missing};
    return std::nullopt;
}

QStringList tablesGone(const QString& path, const QStringList& tables)
{
    QStringList missing;
    // No tables to require: the database is never opened.
    if (tables.isEmpty()) return missing;
    db::Workspace ws = db::Workspace::local();
    db::Database d = ws.openDatabase(path, true);
    for (const QString& table : tables)
        if (!d.hasTable(table)) missing << table;
    // The database is closed before the workspace that opened it.
    d.close();
    ws.close();
    return missing;
}

std::optional<DamageKind> damageOfError(int number)
{
    // Any other error number tells nothing about the file and gives no damage.
    if (number == db::err::NotADatabase) return DamageKind::NotADatabase;
    if (number == db::err::Damaged) return DamageKind::Unreadable;
    return std::nullopt;
}

}  // namespace common
