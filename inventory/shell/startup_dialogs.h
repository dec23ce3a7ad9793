// The start-up dialogs: A_Perm (first fiscal year), A_S (school year) and Form_R (region of
// the Algiers directorate). The work of their commands is in school_year.h.
#pragma once

#include "platform/ui/ui.h"

#include <QLabel>
#include <QRadioButton>

namespace shell {

class A_Perm : public ui::Window {
    Q_OBJECT
public:
    explicit A_Perm(QWidget* parent = nullptr);
    ui::TextBox* box() const { return text1_; }
    void validate();  // Image1(0)
    void quit();      // Image1(1): the program ends through the caller

private:
    ui::TextBox* text1_ = nullptr;
};

class A_S : public ui::Window {
    Q_OBJECT
public:
    explicit A_S(QWidget* parent = nullptr);
    ui::TextBox* box() const { return text1_; }
    QLabel* secondYear() const { return label_; }
    void validate();
    void closeDialog();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ui::TextBox* text1_ = nullptr;
    QLabel* label_ = nullptr;
};

class Form_R : public ui::Window {
    Q_OBJECT
public:
    explicit Form_R(QWidget* parent = nullptr);
    QRadioButton* option(int i) const { return options_[i]; }
    int selected() const;
    void select(int index);
    void save();  // SSCommand1

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRadioButton* options_[3] = {};
    QLabel* french_[3] = {};
    QLabel* heading_ = nullptr;
    QWidget* panel_ = nullptr;
};

}  // namespace shell
