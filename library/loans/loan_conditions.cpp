/*
 * Checks and edits the four loan conditions. Controle_Conditions first refuses any blank box, then
 * requires each trimmed text to be one to five digits with a value from 1 to 32767. F_Cond_Pret
 * builds a title and a frame with two column headings in the current language and two row labels
 * per language, showing only the current language's pair. Its boxes are filled from
 * Lit_Conditions. Valider checks the values, writes them with Enregistre_Conditions, reports
 * success and unloads with 1; Quitter unloads with 0.
 */
#include "library/loans/loan_conditions.h"

#include "common/state/globals.h"
#include "library/base/library_db.h"
#include "platform/ui/message.h"
#include "platform/ui/palette.h"

namespace lib {

std::optional<std::array<int, 4>> Controle_Conditions(const std::array<QString, 4>& texts)
{
    // Every box is checked for blanks before any number is checked, so a blank box next to a bad
    // one gives "Saisie incomplète".
    for (const QString& t : texts)
        if (t.trimmed().isEmpty()) {
            ui::message(QStringLiteral("Saisie incomplète"), ui::Buttons::Ok, ui::Icon::Critical,
                        QStringLiteral("ATTENTION"));
            return std::nullopt;
        }
    std::array<int, 4> values{};
    for (int i = 0; i < 4; ++i) {
        const QString t = texts[i].trimmed();
        // At most five digits keeps toInt within range. For example, "99999" passes this digit
        // test but fails the 32767 bound; "+5" and "-3" fail the test; "007" gives 7.
        bool digits = !t.isEmpty() && t.size() <= 5;
        for (QChar c : t)
            digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const int v = digits ? t.toInt() : 0;
        if (!digits || v < 1 || v > 32767) {
            ui::message(QStringLiteral("Saisie incorrecte"), ui::Buttons::Ok, ui::Icon::Critical,
                        QStringLiteral("ATTENTION"));
            return std::nullopt;
        }
        values[i] = v;
    }
    return values;
}

F_Cond_Pret::F_Cond_Pret(QWidget* parent) : ui::Window(parent)
{
    setObjectName(QStringLiteral("cond_pret"));
    setBlankTitle();
    setSizeTwips(5400, 3900);
    const bool arabe = globals::Langue_Courante == 1;

    auto* titre = new QLabel(arabe ? QStringLiteral("شـروط الإعـارة") : QStringLiteral("Conditions de Prêts"), this);
    titre->setObjectName(QStringLiteral("Label2"));
    titre->setAlignment(Qt::AlignCenter);
    titre->setFont(ui::palette::largeFont());
    ui::setColors(titre, ui::palette::darkRed);
    ui::placeTwips(titre, 240, 120, 4920, 420);

    auto* frame = new ui::Frame3D(QStringLiteral("SSFrame1"), QString(), this);
    ui::placeTwips(frame, 240, 600, 4920, 3100);
    struct L { int idx; const char* fr; const char* ar; int l, t, w; };
    const L ls[6] = {{4, "Enseignant", "أسـتـاذ", 1800, 240, 1300},
                     {5, "Lecteur", "قاري", 3240, 240, 1300},
                     {0, "Nombre de jours", "", 120, 720, 1600},
                     {1, "Nombre de livres", "", 120, 1260, 1600},
                     {2, "", "عـدد الأيـام", 3240, 720, 1600},
                     {3, "", "عـدد الـكـتب", 3240, 1260, 1600}};
    for (const L& l : ls) {
        auto* lb = new QLabel(frame);
        lb->setObjectName(ui::controlName(QStringLiteral("Label1"), l.idx));
        // Entries 4 and 5 are the column headings, in the current language. Entries 0 and 1 take
        // the French row labels and entries 2 and 3 the Arabic ones; all four are made and their
        // visibility is set below.
        lb->setText(l.idx >= 4 && arabe ? QString::fromUtf8(l.ar)
                    : l.idx >= 4          ? QString::fromUtf8(l.fr)
                    : l.idx <= 1          ? QString::fromUtf8(l.fr)
                                          : QString::fromUtf8(l.ar));
        lb->setAlignment(Qt::AlignCenter);
        ui::placeTwips(lb, l.l, l.t, l.w, 300);
        labels_[l.idx] = lb;
    }
    labels_[0]->setVisible(!arabe);
    labels_[1]->setVisible(!arabe);
    labels_[2]->setVisible(arabe);
    labels_[3]->setVisible(arabe);
    // In Arabic the row labels stand at the right: the columns move to the left.
    const int colLeft[2] = {arabe ? 1680 : 1800, arabe ? 240 : 3240};
    for (int i = 0; i < 4; ++i) {
        text_[i] = new ui::TextBox(ui::controlName(QStringLiteral("Text1"), i), frame);
        text_[i]->setAlignment(Qt::AlignCenter);
        // i / 2 picks the column and i % 2 the row. For example, Text1(3) in French sits at left
        // 3240 + 200 = 3440, top 690 + 540 = 1230.
        ui::placeTwips(text_[i], colLeft[i / 2] + 200, 690 + (i % 2) * 540, 900, 360);
    }
    if (arabe) {
        // The headings follow their columns to the shifted lefts.
        labels_[4]->move(ui::px(colLeft[0]), labels_[4]->y());
        labels_[5]->move(ui::px(colLeft[1]), labels_[5]->y());
    }
    ui::pictureCommand(frame, QStringLiteral("Image1_0"), QStringLiteral("valider"), 1500, 2100, [this] { cmdValider(); });
    ui::pictureCommand(frame, QStringLiteral("Image1_1"), QStringLiteral("quitter"), 2800, 2100, [this] { cmdQuitter(); });
    ui::installHoverReset(frame);

    const std::array<QString, 4> conditions = Lit_Conditions();
    for (int i = 0; i < 4; ++i)
        text_[i]->setText(conditions[size_t(i)]);
}

void F_Cond_Pret::cmdValider()
{
    const auto values = Controle_Conditions({text_[0]->text(), text_[1]->text(), text_[2]->text(),
                                             text_[3]->text()});
    // On a refusal or a failed write the window stays open with the typed values.
    if (!values || !Enregistre_Conditions(*values))
        return;
    ui::message(QStringLiteral("Sauvegarde effectuée avec succès"), ui::Buttons::Ok,
                ui::Icon::Information, QStringLiteral("EL SORVANE"));
    // Unloads with 1 after a save, against 0 for a plain quit.
    unload(1);
}

void F_Cond_Pret::cmdQuitter() { unload(0); }

}  // namespace lib
