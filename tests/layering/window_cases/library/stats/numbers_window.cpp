// clean: a window that asks its program's base, shows an engine error, asks whether the yearly
// database is open and repaints its grid
#include "common/state/globals.h"
#include "common/texts/messages.h"
#include "library/base/library_db.h"
#include "platform/ui/window.h"

#include <QWidget>

namespace cases {

class NumbersCase : public ui::Window {
public:
    qint64 load();

private:
    QWidget* grid_ = nullptr;
};

qint64 NumbersCase::load()
{
    qint64 subscribers = 0;
    try {
        if (globals::Base_Exercice.isOpen())
            subscribers = lib::abonnesInscrits();
    } catch (const db::Error& e) {
        common::showEngineError(e);
    }
    grid_->update();
    return subscribers;
}

}  // namespace cases
