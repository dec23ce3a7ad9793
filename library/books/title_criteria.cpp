/*
 * TitleCriteria builds three caption rows on the parent: the title box, the author list and the
 * theme list. Each caption is either a check box that reveals its input or a plain label. fill
 * loads the two lists with nothing chosen; author and theme report the chosen keys.
 */
#include "library/books/title_criteria.h"

#include "platform/ui/ui.h"

#include <QCheckBox>
#include <QLabel>

namespace lib {

TitleCriteria::TitleCriteria(QWidget* parent, const TitleCriteriaLook& look)
{
    const char* const captions[3] = {"Titre", "Auteur", "Thème"};
    // Rows are 420 twips apart, so the theme caption sits at captionTop + 840.
    for (int i = 0; i < 3; ++i) {
        const QString text = QString::fromUtf8(captions[i]);
        const QString name = ui::controlName(look.captionBase, i);
        QWidget* caption = nullptr;
        if (look.checks) {
            // checks_ is filled only in this branch; with labels it stays null.
            checks_[i] = new QCheckBox(text, parent);
            caption = checks_[i];
        } else {
            caption = new QLabel(text, parent);
        }
        caption->setObjectName(name);
        caption->setFont(ui::palette::labelFont());
        ui::placeTwips(caption, look.captionLeft, look.captionTop + i * 420, look.captionWidth, look.captionHeight);
    }
    title_ = new ui::TextBox(look.titleName, parent);
    title_->setMaxLength(40);
    authors_ = new ui::KeyedCombo(QStringLiteral("Combo1"), parent);
    themes_ = new ui::KeyedCombo(QStringLiteral("Combo2"), parent);
    QWidget* inputs[3] = {title_, authors_, themes_};
    for (int i = 0; i < 3; ++i) {
        QWidget* input = inputs[i];
        input->setFont(ui::palette::textFont());
        ui::placeTwips(input, look.inputLeft, look.inputTop + i * 420, look.inputWidth, 330);
        if (look.checks) {
            input->hide();
            // Inputs start hidden, and each one's visibility then follows its own check box.
            QObject::connect(checks_[i], &QCheckBox::toggled, input, [input](bool on) { input->setVisible(on); });
        }
    }
    if (look.rightToLeftLists) {
        authors_->setLayoutDirection(Qt::RightToLeft);
        themes_->setLayoutDirection(Qt::RightToLeft);
    }
}

void TitleCriteria::fill(const RefNames& authors, const RefNames& themes)
{
    // Each pair couples a combo with the names that fill it, so both lists go through the same
    // clearing and filling.
    for (auto [list, names] : {std::pair{authors_, &authors}, std::pair{themes_, &themes}}) {
        list->clear();
        for (const NameEntry& e : names->entries())
            list->addEntry(e.name, e.num);
        // No choice until the user makes one.
        list->setCurrentIndex(-1);
    }
}

std::optional<qint64> TitleCriteria::author() const { return authors_->chosenKey(); }

std::optional<qint64> TitleCriteria::theme() const { return themes_->chosenKey(); }

}  // namespace lib
