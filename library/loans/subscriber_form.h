// The part of the windows Abonne_N and Abonnes that is the same in both: the six boxes of a
// subscriber with their French and Arabic labels, the sex frame, the status options, the class
// frame and the class panel, and the key rules of the boxes (capitals, the date mask and
// filter, the check on leaving the date box, the focus cycle). The window places it, names
// what differs and keeps the values in its own work (SubscriberEntry).
#pragma once

#include "library/loans/subscribers.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <map>

class QLabel;
class QRadioButton;

namespace ui {
class DateBox;
class Frame3D;
class KeyedList;
class Panel3D;
class PictureCommand;
class TextBox;
}  // namespace ui

namespace lib {

// The boxes by the index of their name Text1(i).
enum SubscriberBox { BoxNom = 0, BoxPrenom = 1, BoxLieu = 2, BoxAdresse = 3, BoxNaissance = 6, BoxCarte = 8 };

struct SubscriberFormLook {
    // For each box, in the order card, surname, first name, birth date, place, address: the
    // indices of its French and Arabic labels and the Arabic caption.
    struct Labels {
        int french, arabic;
        const char* arabicCaption;
    };
    std::array<Labels, 6> labels{};
    QString classFrame;       // "SSFrame1" (Abonne_N), "SSFrame3" (Abonnes)
    int classArrow = 12;      // Label1 index of "Classe --->"
    int classLabel = 13;      // Label1 index of the class label
    int classImage = 2;       // Image2 index that opens the class panel
    int width = 7155;         // of the main panel, twips
    bool cardEditable = true; // Abonnes shows the card without letting it change
};

class SubscriberForm : public QObject {
    Q_OBJECT
public:
    // The controls on `panel` (the main panel), the class panel on `window` over it; the top of
    // the first box at `top`.
    SubscriberForm(QWidget* panel, QWidget* window, int top, const SubscriberFormLook& look);

    ui::TextBox* box(int index) const;  // Text1(index)
    ui::DateBox* dateBox() const { return date_; }
    QRadioButton* status(int i) const { return status_[i]; }  // Option1(0) Etudiant, (1) Enseignant
    QRadioButton* sex(int i) const { return sex_[i]; }        // Option2(0) Masculin, (1) Féminin
    QLabel* label(int index) const;                           // Label1(index)
    QLabel* classLabel() const { return classLabel_; }
    QWidget* classFrame() const { return classFrame_; }
    ui::PictureCommand* classImage() const { return classImage_; }
    QWidget* classPanel() const { return classPanel_; }
    ui::KeyedList* classList() const { return classList_; }
    // The height the form takes, twips.
    static int height();

    // The entry on screen (texts, options, class label); the class list filled from `classes`.
    void show(const SubscriberEntry& e, const ClassChoices& classes);
    // The class label alone.
    void showClass(const SubscriberEntry& e);
    // The texts and options into `e`; its class is left to the window's work.
    void readInto(SubscriberEntry& e) const;

    // The class panel: Image2(k) opens it over a disabled main panel; Image1(0) or a
    // double-click takes the selected class (classChosen), Image1(1) closes it.
    void openClassPanel();
    void takeClass();
    void closeClassPanel();

    // The focus cycle, by box index; disabled boxes are passed over.
    void moveFocus(int from, int step);

signals:
    void classChosen(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int indexOf(QObject* box) const;

    QWidget* panel_;
    std::map<int, ui::TextBox*> boxes_;
    std::map<int, QLabel*> labels_;
    ui::DateBox* date_ = nullptr;
    QRadioButton* status_[2] = {};
    QRadioButton* sex_[2] = {};
    QWidget* classFrame_ = nullptr;
    QLabel* classLabel_ = nullptr;
    ui::PictureCommand* classImage_ = nullptr;
    QWidget* classPanel_ = nullptr;
    ui::KeyedList* classList_ = nullptr;
};

}  // namespace lib
