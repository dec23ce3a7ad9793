// A window whose members are all in its header.
#pragma once

#include "platform/ui/window.h"

namespace cases {

class ShownCase : public ui::Window {
public:
    int shown() const { return isVisible() ? 1 : 0; }
};

}  // namespace cases
