// Tests never change the real display or keyboard: every test executable installs this stand-in
// for its whole run (display_standin.cpp), in place of the display server behind platform/os.
// It keeps a screen size of its own and records each change and keyboard toggle asked of it, so
// that a test checks what a program asked and when.
#pragma once

#include "platform/os/os.h"

#include <vector>

namespace testsupport {

class DisplayStandIn : public os::DisplayKeyboard {
public:
    os::Resolution screen{1280, 1024};
    bool acceptChanges = true;
    std::vector<os::Resolution> changes;  // in the order asked
    std::vector<bool> toggles;            // true: the Arabic layout asked

    // The screen of 1280 x 1024 every test starts from, nothing asked yet.
    void reset()
    {
        screen = {1280, 1024};
        acceptChanges = true;
        changes.clear();
        toggles.clear();
    }
    os::Resolution current() override { return screen; }
    bool change(int width, int height) override
    {
        changes.push_back({width, height});
        if (acceptChanges)
            screen = {width, height};
        return acceptChanges;
    }
    bool toggleKeyboard(bool arabic) override
    {
        toggles.push_back(arabic);
        return true;
    }
};

// The stand-in installed for the run.
DisplayStandIn& displayStandIn();

}  // namespace testsupport
