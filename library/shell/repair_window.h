// Mecano2: the repair window of the library database; "Réparer la base" runs the repair of
// maintenance.h on the database of the program folder, then the window closes.
#pragma once

#include "platform/ui/ui.h"

#include <QPushButton>

namespace lib {

class Mecano2 : public ui::Window {
    Q_OBJECT
public:
    explicit Mecano2(QWidget* parent = nullptr);
    void cmdReparer();  // SSCommand2(0)
    QPushButton* reparer() const { return repair_; }

private:
    QString file_;
    QPushButton* repair_ = nullptr;
};

}  // namespace lib
