#include "inventory/shell/handover.h"

#include "common/entry.h"
#include "common/globals.h"
#include "common/hooks.h"
#include "common/text_format.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"

#include <QFile>
#include <QSaveFile>

namespace shell {

namespace {
QByteArray number(int v) { return QByteArray::number(v) + "\r\n"; }
QByteArray quoted(const QString& text, int width)
{
    return '"' + os::toAnsi(textfmt::fixedWidth(text, width)) + "\"\r\n";
}
}  // namespace

QByteArray handOverBytes()
{
    using namespace globals;
    return number(Region_Alger) + quoted(Nom_Etab_F, 40) + quoted(Ligne2_Etab_F, 20) + quoted(Wilaya_F, 20) +
           quoted(Nom_Etab_A, 40) + quoted(Ligne2_Etab_A, 20) + quoted(Wilaya_A, 20) + number(Annee_Scolaire) +
           number(Langue_Courante);
}

QString handOverPath()
{
    const QString folder = globals::Repertoire_Windows.isEmpty() ? os::systemFolder() : globals::Repertoire_Windows;
    return os::join(folder, QStringLiteral("\\SVN_1793.INI"));
}

bool mnu_sorvane()
{
    using globals::Mode_Dialogue;
    Mode_Dialogue = 0;
    const QString folder = os::programFolder();
    if (!common::Fichier_Existe(os::join(folder, QStringLiteral("\\Sorvane.EXE"))))
        Mode_Dialogue = -1;
    if (!common::Fichier_Existe(os::join(folder, QStringLiteral("\\Srvane00.mdb"))))
        Mode_Dialogue = -1;
    if (Mode_Dialogue != 0) {
        ui::message(QStringLiteral("El Sorvane absent"), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("El Tarvel"));
        return false;
    }
    // Written whole under a temporary name, so the library program never reads half a file.
    const QString path = os::resolve(handOverPath());
    QSaveFile f(path);
    const QByteArray bytes = handOverBytes();
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        ui::message(QStringLiteral("Ecriture impossible : ") + path, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("El Tarvel"));
        Mode_Dialogue = 0;
        return false;
    }
    const bool started = os::startProgram(QStringLiteral("Sorvane.EXE"), {QStringLiteral("VVW_9970")}, true);
    Mode_Dialogue = started ? 1 : 0;
    return started;
}

QString helpFilePath() { return os::join(os::programFolder(), QStringLiteral("\\DADODIZI.html")); }

void openHelp()
{
    os::openDocument(helpFilePath());
}

}  // namespace shell
