// The supplier register window, one class for both inventories (Fournisseurs, Fournisseurs_Perm): the
// supplier grid with its commands and entry panel, the purchases panel of the chosen supplier
// and, in the general inventory, the correction panel of a purchase. The state and the work
// are SupplierRegister's and SupplierPurchases'; the window shows them and hands events on.
#pragma once

#include "inventory/suppliers/supplier_purchases.h"
#include "inventory/suppliers/supplier_register.h"
#include "platform/ui/window.h"

#include <array>
#include <functional>

class QLabel;
class QWidget;

namespace ui {
class DateBox;
class Grid;
class PictureCommand;
class TextBox;
}  // namespace ui

namespace suppliers {

class Fournisseurs : public ui::Window {
    Q_OBJECT
public:
    explicit Fournisseurs(const SupplierTwin& twin, QWidget* parent = nullptr);

    SupplierRegister& suppliers() { return register_; }
    SupplierPurchases& purchases() { return purchases_; }

    // Shows the situation window of the inventory modally (tests put their own in its place).
    std::function<void()> openSituation;

    // ---- the register's commands (Image3 / Label6): 0 Nouveau, 1 Modifier, 2 Supprimer, 3 ZOOM,
    // 4 Quitter
    void command(int index);
    void clickRow(int row);
    void doubleClickRow(int row);
    void saveEntry();    // Image2(0)
    void cancelEntry();  // Image2(1)

    // ---- the purchases panel's commands (Image1 / Label7): 0 Imprimer, 1 Quitter, 2 Modifier,
    // 3 Supprimer
    void purchasesCommand(int index);
    void clickPurchase(int row);
    void doubleClickPurchase(int row);
    void saveCorrection();    // Image4(0)
    void cancelCorrection();  // Image4(1)

    bool entryOpen() const;
    bool purchasesOpen() const;
    bool correctionOpen() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void buildEntryPanel();
    void buildPurchasesPanel();
    void buildCorrectionPanel();
    void load();
    void refresh();
    void refreshPurchases();
    void showCommands(bool shown);
    void openEntry(const QString& french, const QString& arabic);
    void closeEntry();
    void closeCorrection();
    void cmdNew();
    void cmdModify();
    void cmdDelete();
    void cmdZoom();
    void printSituation();

    const SupplierTwin& twin_;
    SupplierRegister register_;
    SupplierPurchases purchases_;
    bool arabic_ = false;

    std::array<ui::PictureCommand*, 5> commands_{};
    ui::Grid* grid2_ = nullptr;
    QWidget* entryPanel_ = nullptr;
    QLabel* entryTitle_ = nullptr;
    std::array<ui::TextBox*, kBoxCount> boxes_{};

    QWidget* purchasesPanel_ = nullptr;
    QLabel* zoomName_ = nullptr;
    ui::Grid* grid1_ = nullptr;
    QLabel* total_ = nullptr;

    QWidget* correctionPanel_ = nullptr;
    QLabel* product_ = nullptr;
    ui::DateBox* correctionDate_ = nullptr;
    std::array<ui::TextBox*, 3> correction_{};
};

}  // namespace suppliers
