// A window whose loading is written in a .inl file.
#pragma once

#include "platform/ui/window.h"

namespace cases {

class LignesCase : public ui::Window {
public:
    int load();
};

}  // namespace cases
