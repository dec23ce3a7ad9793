// caught: a call split after the dot, the recordset held in an `auto`
#include "../../statements.h"

#include "common/state/globals.h"
#include "platform/ui/window.h"

namespace cases {

class SplitCase : public ui::Window {
public:
    int titles();
};

int SplitCase::titles()
{
    auto rs = globals::Base_Principale.
        openRecordset(QString::fromLatin1(kTitles));
    return rs.recordCount();
}

}  // namespace cases
