// caught: a statement written with a tab ("delete\tfrom") handed to the listing to run
#include "common/window_designs/register_base.h"
#include "platform/ui/window.h"

namespace cases {

class TabCase : public ui::Window {
public:
    explicit TabCase(common::ListingBase& listing) : listing_(listing) {}
    void purge();

private:
    common::ListingBase& listing_;
};

void TabCase::purge()
{
    listing_.adopt({QStringLiteral("delete\tfrom abonne where suppr = True")});
}

}  // namespace cases
