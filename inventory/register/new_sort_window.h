// The window `New_Sort`: the register of written-off items in the shared grid-and-filter
// design, with its deletion. Its state lives in WrittenOffRegister.
#pragma once

#include "inventory/register/register_window.h"
#include "inventory/register/written_off.h"

namespace reg {

class NewSortWindow : public RegisterWindow {
    Q_OBJECT
public:
    explicit NewSortWindow(QWidget* parent = nullptr);
    bool load();
    WrittenOffRegister& items() { return register_; }
    void runCommand(int index) override;

protected:
    std::vector<int> commandsNeedingRows() const override { return {1, 2}; }

private:
    WrittenOffRegister register_;
};

}  // namespace reg
