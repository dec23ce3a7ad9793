// The start-up dialogs: A_Perm (first fiscal year), A_S (school year) and Form_R (region of
// the Algiers directorate), with the work of their commands as plain functions.
#pragma once

#include "platform/ui/ui.h"

#include <QLabel>
#include <QRadioButton>

namespace shell {

// A_Perm's save: refuses (message, false) unless four digits from 1990 to 2100; otherwise
// writes the first ParaPerm row through Rs_ParaPerm (P_INI = the year, P_Decalage = 0).
bool savePermYear(const QString& text);
// A_S's save: the same check with its own message; writes Annee_Scolaire.INI and sets the
// school-year globals.
bool saveSchoolYear(const QString& text);
// A_S's second-year label for the box's text.
QString secondYearText(const QString& text);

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
