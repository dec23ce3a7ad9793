// Guide (the built-in user guide, French or Arabic) and Auteur (the about box).
#pragma once

#include "platform/ui/ui.h"

namespace lib {

// The 28 rows of the guide's text in a language (1 Arabic, else French); the headings stand
// on rows 0, 7, 12, 19 and 24.
QStringList Texte_Guide(int langue);

class Guide : public ui::Window {
    Q_OBJECT
public:
    explicit Guide(QWidget* parent = nullptr);
    ui::Grid* grid() const { return grid_; }

private:
    ui::Grid* grid_ = nullptr;
};

class Auteur : public ui::Window {
    Q_OBJECT
public:
    explicit Auteur(QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

}  // namespace lib
