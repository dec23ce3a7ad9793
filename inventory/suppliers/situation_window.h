// The supplier situation window, one class for both inventories (Sit_Fourn, Sit_Fourn_Perm): the
// supplier handed over, the invoice number and date, the print and language options, the
// period, and the print and quit images. Captions are French whatever the program's language.
#pragma once

#include "inventory/suppliers/situation.h"
#include "platform/ui/window.h"

#include <array>

class QLabel;
class QRadioButton;

namespace ui {
class DateBox;
class TextBox;
}  // namespace ui

namespace suppliers {

class Sit_Fourn : public ui::Window {
    Q_OBJECT
public:
    // Reads Fournisseur_Choisi once, here.
    explicit Sit_Fourn(const SupplierTwin& twin, QWidget* parent = nullptr);

    SupplierSituation& situation() { return situation_; }

    // Image2(0): the print command on what the boxes and options hold; Image2(1): quit.
    SupplierSituation::Outcome print(report::Destination destination = report::Destination::Preview,
                                     const QString& outputPath = QString());
    void quit() { unload(); }

private:
    void build();

    SupplierSituation situation_;
    std::array<ui::DateBox*, 3> dates_{};  // Text1(0) first, Text1(1) last, Text1(2) invoice date
    ui::TextBox* number_ = nullptr;        // Text2
    QRadioButton* statement_ = nullptr;    // SSOption1(0) "Facture"
    QRadioButton* list_ = nullptr;         // SSOption1(1) "Etat des achats"
    QRadioButton* arabic_ = nullptr;       // SSOption2(0) "Arabe"
    QRadioButton* french_ = nullptr;       // SSOption2(1) "Français"
};

}  // namespace suppliers
