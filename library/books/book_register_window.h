// The window J_livres: the book register on the library's register window, its criteria panel
// (tab "Numéro" by call number, tab "Divers" by title, author and theme) and its print panel
// (the catalogue in Arabic or Latin). The work is BookRegister's.
#pragma once

#include "library/books/book_register.h"
#include "library/books/title_criteria.h"
#include "library/base/fiche_window.h"

#include <functional>
#include <memory>

class QCheckBox;

namespace ui {
class KeyedCombo;
class TextBox;
}  // namespace ui

namespace lib {

class J_livres : public FicheWindow {
    Q_OBJECT
public:
    explicit J_livres(QWidget* parent = nullptr);
    // The lists and every title. False after an engine error (reported; the register is empty).
    bool load();
    BookRegister& books() { return *books_; }

    void runCommand(int index) override;
    void cmdNouveau();
    void cmdModifier();
    void cmdSupprimer();
    void cmdFiltre();
    void cmdImprimer();
    void cmdQuitter();

    // The criteria panel.
    ui::TextBox* coteBox() const { return cote_; }
    ui::TextBox* titleBox() const { return criteria_->title(); }
    QCheckBox* check(int i) const { return criteria_->check(i); }
    ui::KeyedCombo* authorList() const { return criteria_->authors(); }
    ui::KeyedCombo* themeList() const { return criteria_->themes(); }
    void applyCote();      // Image2(2)
    void applyCriteria();  // Image2(4)

    // The print panel: Image3(0) prints (to PDF when a path is given) and closes the panel.
    void validatePrint(const QString& pdfPath = QString());
    void cancelPrint();  // Image3(1)

    // The entry windows (livres_N and livres by default); tests put their own.
    void setEntryWindows(std::function<void()> newTitle, std::function<void()> title);

protected:
    bool print(bool arabic, report::Destination destination, const QString& outputPath) override;

private:
    J_livres(std::unique_ptr<BookRegister> books, QWidget* parent);
    void buildCriteria();

    std::unique_ptr<BookRegister> books_;
    ui::TextBox* cote_ = nullptr;
    std::unique_ptr<TitleCriteria> criteria_;
    std::function<void()> openNew_, openTitle_;
};

}  // namespace lib
