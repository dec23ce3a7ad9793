// F_2: the window of the name lists (publishers, collections, themes, authors; Genre_Liste
// 0..3), also used as a chooser: on quitting, Texte_Temp_2 holds the Num of the selected entry
// (empty when the list is empty). The list and its work are NameList's; the window shows it.
#pragma once

#include "library/lists/list_window.h"
#include "library/lists/name_list.h"

#include <cstdint>

namespace lib {

class F_2 : public ListWindow {
    Q_OBJECT
public:
    // Reads the kind from Mode_Dialogue, as the callers hand it in.
    explicit F_2(QWidget* parent = nullptr);

    void cmdQuitter() override;

    int16_t genre() const { return int16_t(list_.genre()); }
    NameList& liste() override { return list_; }
    const NameList& liste() const override { return list_; }

protected:
    void versPanneau() override;
    void depuisPanneau() override;
    void montreMode(const QString& mode) override;
    QWidget* focusNouveau() const override;

private:
    NameList list_;
};

}  // namespace lib
