/*
 * Keeps the screen-resolution choice as the flags Etat_R0..R2, of which each successful
 * chooseResolution leaves exactly one set. globals::Resolution_Changee marks a display that
 * differs from the start-up size. initialiseResolution must run first to record that size. After
 * it, applySavedResolution replays R_Ecran.TXT and the menu goes through clickResolution. At
 * shut-down, restoreResolution and writeResolutionFile undo the size and store the flags. Every
 * display change passes through change(), which uses an installed ResolutionChanger when there is
 * one and common::Change_Resolution otherwise.
 */
#include "inventory/shell/resolution.h"

#include "common/state/globals.h"
#include "common/texts/locale.h"
#include "platform/os/os.h"
#include "platform/ui/message.h"

#include <QFile>

namespace shell {

int16_t Etat_R0 = 1, Etat_R1 = 0, Etat_R2 = 0;

namespace {
ResolutionChanger& changer()
{
    static ResolutionChanger c;
    return c;
}
bool change(int width, int height)
{
    // An empty std::function tests false, so without setResolutionChanger the common routine makes
    // the change.
    if (changer())
        return changer()(width, height);
    return common::Change_Resolution(width, height);
}
}  // namespace

void setResolutionChanger(ResolutionChanger c) { changer() = std::move(c); }

QString resolutionFile() { return os::join(os::programFolder(), QStringLiteral("\\R_Ecran.TXT")); }

void initialiseResolution()
{
    const os::Resolution r = os::currentResolution();
    globals::Largeur_Ecran_Origine = r.width;
    globals::Hauteur_Ecran_Origine = r.height;
    globals::Resolution_Changee = 0;
    Etat_R0 = 1;
    Etat_R1 = 0;
    Etat_R2 = 0;
}

bool chooseResolution(int entry)
{
    switch (entry) {
    case 0:
        // Already chosen: returns true without touching the display.
        if (Etat_R0 == 1)
            return true;
        // On a refusal the flags and Resolution_Changee keep their values, so the check mark does
        // not move.
        if (!change(globals::Largeur_Ecran_Origine, globals::Hauteur_Ecran_Origine))
            return false;
        globals::Resolution_Changee = 0;
        Etat_R0 = 1, Etat_R1 = 0, Etat_R2 = 0;
        break;
    case 1:
        if (Etat_R1 == 1)
            return true;
        if (!change(1024, 768))
            return false;
        // Any non-zero value marks a changed display; restoreResolution tests only for non-zero.
        globals::Resolution_Changee = -1;
        Etat_R0 = 0, Etat_R1 = 1, Etat_R2 = 0;
        break;
    case 2:
        if (Etat_R2 == 1)
            return true;
        if (!change(800, 600))
            return false;
        globals::Resolution_Changee = -1;
        Etat_R0 = 0, Etat_R1 = 0, Etat_R2 = 1;
        break;
    // Any other entry changes nothing and reports success.
    default:
        break;
    }
    return true;
}

void clickResolution(int entry)
{
    if (chooseResolution(entry))
        return;
    const bool arabic = globals::Langue_Courante == 1;
    ui::message(arabic ? QStringLiteral("لا يمكن تغيير حجم الشاشة هنا")
                       : QStringLiteral("La résolution de l'écran ne peut pas être changée ici"),
                ui::Buttons::Ok, ui::Icon::Exclamation);
}

void applySavedResolution()
{
    QFile f(os::resolve(resolutionFile()));
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return;
    // Missing lines stay 0, and toInt reads a non-numeric line as 0, so such a flag is ignored.
    int values[3] = {0, 0, 0};
    for (int i = 0; i < 3 && !f.atEnd(); ++i)
        values[i] = QString::fromLatin1(f.readLine()).trimmed().toInt();
    f.close();
    if (values[1] == 1)
        chooseResolution(1);
    if (values[2] == 1)
        chooseResolution(2);
}

void restoreResolution()
{
    if (globals::Resolution_Changee != 0)
        change(globals::Largeur_Ecran_Origine, globals::Hauteur_Ecran_Origine);
}

bool writeResolutionFile()
{
    // Three CRLF lines in R0, R1, R2 order, the order applySavedResolution reads; with R1 chosen
    // the lines are 0, 1, 0.
    const QByteArray text = QByteArray::number(Etat_R0) + "\r\n" + QByteArray::number(Etat_R1) + "\r\n" +
                            QByteArray::number(Etat_R2) + "\r\n";
    return os::writeWholeFile(os::resolve(resolutionFile()), text);
}

// R2 takes precedence over R1, and R0 is the fallback when neither flag is set.
int checkedResolution() { return Etat_R2 == 1 ? 2 : Etat_R1 == 1 ? 1 : 0; }

}  // namespace shell
