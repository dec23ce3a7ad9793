#include "library/shell/repair.h"

#include "common/globals.h"
#include "common/hooks.h"
#include "common/replace_files.h"
#include "library/shell/library_db.h"
#include "platform/db/db.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"
#include "platform/ui/palette.h"

#include <QFileInfo>
#include <QLabel>

namespace lib {

namespace {
const QString kTitre = QStringLiteral("EL SORVANE");

bool fail(int number, const QString& description)
{
    ui::message(db::errorText(number, description, {.leadingBlank = true}), ui::Buttons::Ok,
                ui::Icon::Exclamation, kTitre);
    common::endProgram(1);
    return false;
}
}  // namespace

bool Repare_Base(const QString& databasePath)
{
    Ferme_Base_Biblio();
    const QString prov = os::join(os::programFolder(), QStringLiteral("\\prov.mdb"));
    // The engine repairs a copy, never the live file: the live file stays as it is until the
    // repaired and compacted copy has been checked and swapped in.
    const QString work = databasePath + QStringLiteral(".rep");
    try {
        if (os::fileExists(prov) && !os::removeFile(prov))
            return fail(75, QStringLiteral("Suppression impossible : ") + prov);
        if (!os::copyFile(databasePath, work))
            return fail(75, QStringLiteral("Copie impossible de ") + databasePath);
        db::repairDatabase(work);
        db::compactDatabase(work, prov, QStringLiteral(";LANGID=0x0409;CP=1252;COUNTRY=0"), 2);
        os::removeFile(work);
    } catch (const db::Error& e) {
        os::removeFile(work);
        return fail(e.number(), e.description());
    }
    const common::ReplaceResult r = common::replaceDatabaseFiles(
        {common::FileReplacement{databasePath, prov, true, common::requiredTablesLibrary()}});
    if (!r.ok)
        return fail(r.errorNumber, r.description);
    ui::message(QStringLiteral("Base de données réparée avec succès"), ui::Buttons::Ok,
                ui::Icon::Exclamation, kTitre);
    return Ouvre_Base_Biblio();
}

Mecano2::Mecano2(QWidget* parent) : ui::Window(parent)
{
    setObjectName(QStringLiteral("Mecano2"));
    setWindowTitle(QStringLiteral("Module de réparation"));
    setSizeTwips(4800, 2400);
    auto* panel = new ui::Panel3D(QStringLiteral("SSPanel1"), this);
    ui::placeTwips(panel, 0, 0, 4800, 2400);
    auto* title = new QLabel(QStringLiteral("Réparation de la base de données"), panel);
    title->setObjectName(QStringLiteral("Label4_0"));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(ui::palette::labelFont());
    ui::setColors(title, Qt::red);
    ui::placeTwips(title, 120, 240, 4560, 400);
    repair_ = new QPushButton(QStringLiteral("Réparer la base"), panel);
    repair_->setObjectName(QStringLiteral("SSCommand2_0"));
    ui::placeTwips(repair_, 600, 1080, 2000, 600);
    connect(repair_, &QPushButton::clicked, this, [this] { cmdReparer(); });
    auto* close = new QPushButton(panel);
    close->setObjectName(QStringLiteral("SSCommand2_1"));
    close->setIcon(QIcon(ui::picture(QStringLiteral("fermer"), 24)));
    ui::placeTwips(close, 3000, 1080, 1200, 600);
    connect(close, &QPushButton::clicked, this, [this] { unload(0); });

    const QStringList found = os::listFiles(os::programFolder(), QString::fromLatin1(kLibraryFile));
    if (found.isEmpty())
        repair_->hide();
    else
        file_ = found.last();
}

void Mecano2::cmdReparer()
{
    if (Repare_Base(os::join(os::programFolder(), QStringLiteral("\\") + file_.trimmed())))
        unload(1);
}

}  // namespace lib
