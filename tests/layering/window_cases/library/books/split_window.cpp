// caught: a call split after the dot, the recordset held in an `auto`
#include "common/globals.h"
#include "platform/ui/window.h"

namespace cases {

class SplitCase : public ui::Window {
public:
    int titles();
};

int SplitCase::titles()
{
    auto rs = globals::Base_Principale.
        openRecordset(QStringLiteral("select * from livre where suppr = False"));
    return rs.recordCount();
}

}  // namespace cases
