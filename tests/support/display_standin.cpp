// Installed before any test runs, in every test executable (tests/CMakeLists.txt).
#include "support/display_standin.h"

namespace testsupport {

DisplayStandIn& displayStandIn()
{
    static DisplayStandIn standIn;
    return standIn;
}

namespace {
[[maybe_unused]] const bool installed = [] {
    os::setDisplayKeyboard(&displayStandIn());
    return true;
}();
}  // namespace

}  // namespace testsupport
