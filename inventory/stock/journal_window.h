// The movement journal (`periode_perm`): every movement of the year in use between two dates,
// entries and exits side by side, by date then in the order of recording, and its French print.
#pragma once

#include "inventory/stock/year_views.h"
#include "platform/ui/ui.h"

#include <array>

class QFrame;
class QLabel;

namespace stock {

class JournalWindow : public ui::Window {
    Q_OBJECT
public:
    explicit JournalWindow(QWidget* parent = nullptr);

    // The opening: the period boxes get the first and last movement dates. False when the
    // yearly database is not open or could not be read (said).
    bool load();

    ui::Grid* grid() const { return grid_; }
    ui::DateBox* dateBox(int index) const { return dates_[size_t(index)]; }
    QWidget* dateFrame() const { return frame_; }
    ui::PictureCommand* command(int index) const { return commands_[size_t(index)]; }
    const std::vector<JournalLine>& lines() const { return journal_.rows(); }

    // Lists the period typed; false when refused (said).
    bool list();
    // Commands: 0 print, 1 quit, 2 another period.
    void runCommand(int index, const PrintTarget& target = {});

private:
    void build();

    Journal journal_;
    ui::Grid* grid_ = nullptr;
    std::array<ui::PictureCommand*, 3> commands_{};
    std::array<ui::DateBox*, 2> dates_{};
    QFrame* frame_ = nullptr;
    bool arabic_;
};

}  // namespace stock
