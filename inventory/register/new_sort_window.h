// The window `New_Sort`: the register of written-off items on the shared register window,
// with its deletion. Its state lives in WrittenOffRegister.
#pragma once

#include "common/window_designs/register_window.h"
#include "inventory/register/written_off.h"

#include <memory>

namespace reg {

class NewSortWindow : public common::RegisterWindow {
    Q_OBJECT
public:
    explicit NewSortWindow(QWidget* parent = nullptr);
    bool load();
    WrittenOffRegister& items() { return *register_; }
    void runCommand(int index) override;

protected:
    bool print(bool arabic, report::Destination destination, const QString& outputPath) override;

private:
    // The register is made before the window that shows it.
    NewSortWindow(std::unique_ptr<WrittenOffRegister> items, QWidget* parent);
    std::unique_ptr<WrittenOffRegister> register_;
};

}  // namespace reg
