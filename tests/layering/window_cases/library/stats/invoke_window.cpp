// caught: a statement run through std::invoke, the member named by its address
#include "../../statements.h"

#include "common/state/globals.h"
#include "platform/ui/window.h"

#include <functional>

namespace cases {

class InvokeCase : public ui::Window {
public:
    void purge();
};

void InvokeCase::purge()
{
    std::invoke(&db::Database::execute, globals::Base_Principale, QString::fromLatin1(kEmptyTempon), QVariantList{});
}

}  // namespace cases
