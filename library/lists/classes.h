// F_Classe: the window of the classes of the school, with their display order. The list and
// its work (the class numbering, the moves, the order written at quitting) are ClassList's;
// the window shows it.
#pragma once

#include "library/lists/class_list.h"
#include "library/lists/list_window.h"

class QComboBox;

namespace lib {

class F_Classe : public ListWindow {
    Q_OBJECT
public:
    explicit F_Classe(QWidget* parent = nullptr);

    void cmdQuitter() override;
    void cmdMonter();    // Image3(0)
    void cmdDescendre(); // Image3(1)

    QComboBox* cycle() const { return combo_; }
    ClassList& liste() override { return list_; }
    const ClassList& liste() const override { return list_; }

protected:
    void versPanneau() override;
    void depuisPanneau() override;
    void montreMode(const QString& mode) override;

private:
    ClassList list_;
    ui::PictureCommand* image3_[2] = {};
    QLabel* mode_ = nullptr;
    QComboBox* combo_ = nullptr;
};

}  // namespace lib
