// The access-password prompt Form_v2 and the change of the passwords New_MPS.
#pragma once

#include "inventory/shell/passwords.h"
#include "platform/ui/ui.h"

#include <QLabel>

namespace shell {

class Form_v2 : public ui::Window {
    Q_OBJECT
public:
    // The level comes from Mode_Dialogue (1 at start-up, 2 for the protected operations); at
    // level 2 the window also has a cancel.
    explicit Form_v2(QWidget* parent = nullptr);
    ui::TextBox* box() const { return text1_; }
    void confirm();  // SSCommand1
    void cancel();   // SSCommand2, level 2 only
    PromptOutcome outcome() const { return outcome_; }

private:
    PasswordPromptLogic logic_;
    ui::TextBox* text1_ = nullptr;
    PromptOutcome outcome_ = PromptOutcome::Cancelled;
};

// Shows Form_v2 modally for a level (the prompt installed by the program).
PromptOutcome showPasswordPrompt(int level);

class New_MPS : public ui::Window {
    Q_OBJECT
public:
    explicit New_MPS(QWidget* parent = nullptr);
    // Box k (1..3) of level n (1..2).
    ui::TextBox* box(int level, int k) const { return boxes_[level == 1 ? 0 : 1][k - 1]; }
    ui::TabPanel* tabs() const { return tabs_; }
    void saveLevel(int level);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PasswordChangeLogic logic_;
    ui::TabPanel* tabs_ = nullptr;
    ui::TextBox* boxes_[2][3] = {};
};

}  // namespace shell
