/*
 * Turns the bytes of the hand-over file into program state. Lit_Fichier_Initialisation checks that
 * the file can be read and decoded, and only then passes its bytes to applyHandOver. applyHandOver
 * decodes them over the current globals, repairs the language and the school year, and derives
 * Mode_Alger. Two small helpers map the wilaya and the region to the values the windows use.
 */
#include "library/shell/handover.h"

#include "common/state/globals.h"
#include "common/file_safety/replace_files.h"
#include "platform/ui/message.h"

#include <QDir>
#include <QFile>

namespace lib {

namespace {

// Example: a replacement year of 2024 puts 2024/2025 in the message.
void reportSchoolYearReplaced(int16_t year)
{
    const QString years = QString::number(year) + QLatin1Char('/') + QString::number(year + 1);
    const QString text =
        globals::Langue_Courante == 1
            ? QStringLiteral("السنة الدراسية في ملف التهيئة غير صحيحة") + QLatin1Char('\n') +
                  QStringLiteral("تم اعتماد السنة الدراسية ") + years
            : QStringLiteral("Année scolaire incorrecte dans le fichier d'initialisation.") +
                  QLatin1Char('\n') + QStringLiteral("L'année scolaire retenue est ") + years +
                  QLatin1Char('.');
    ui::message(text, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("EL SORVANE"));
}

}  // namespace

void applyHandOver(const QByteArray& bytes)
{
    using namespace globals;
    // Items the file lacks keep the values the globals hold.
    common::HandOver read = common::handOverFromGlobals();
    common::decodeHandOver(bytes, read);
    common::handOverToGlobals(read);

    // This must follow the decoding: a decoded language of 0 or 2 becomes 1.
    if (Langue_Courante != 1 && Langue_Courante != -1)
        Langue_Courante = 1;
    // A year the windows cannot show or compute with is replaced, and the user told so.
    if (Annee_Scolaire < 1990 || Annee_Scolaire > 2100) {
        Annee_Scolaire = defaultSchoolYear();
        reportSchoolYearReplaced(Annee_Scolaire);
    }
    // Recomputed on every read, so Mode_Alger follows the Wilaya_F just decoded, even when the
    // file lacked that item.
    Mode_Alger = modeAlgerFor(Wilaya_F);
}

bool Lit_Fichier_Initialisation()
{
    const QString path = common::handOverPath();
    QString why = common::accessProblem(path);
    QByteArray bytes;
    if (why.isEmpty()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            why = QStringLiteral("fichier absent ou illisible");
        else
            bytes = file.readAll();
    }
    // Each check runs only when the one before found nothing, so why holds the first problem
    // found.
    if (why.isEmpty()) {
        why = common::handOverProblem(bytes);
        if (!why.isEmpty())
            why = QStringLiteral("ce n'est pas un fichier d'initialisation d'El Tarvel (") + why + QLatin1Char(')');
    }
    // Bytes of anything else never become the school's identity on the letterheads.
    if (!why.isEmpty()) {
        ui::message(QStringLiteral("Fichier d'initialisation ") + QDir::toNativeSeparators(path) +
                        QStringLiteral(" inutilisable : ") + why,
                    ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("EL SORVANE"));
        return false;
    }
    applyHandOver(bytes);
    return true;
}

int16_t modeAlgerFor(const QString& wilayaF)
{
    // Example: " Alger " trims and upper-cases to ALGER and gives 1; "Alger-Centre" gives 0.
    return wilayaF.trimmed().toUpper() == QLatin1String("ALGER") ? 1 : 0;
}

int16_t regionShown(int16_t region)
{
    // Example: 0 or 4 gives 1, and 2 gives 2.
    return region >= 1 && region <= 3 ? region : 1;
}

}  // namespace lib
