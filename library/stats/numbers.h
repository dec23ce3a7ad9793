// The general numbers (Fnombres): the subscribers not removed and the titles not removed,
// counted when the card opens. It only reads.
#pragma once

#include "platform/ui/ui.h"

#include <QLabel>
#include <optional>

namespace lib::stats {

struct GeneralNumbers {
    qint64 subscribers = 0, titles = 0;
};
// Both counts; nothing after an engine error (reported).
std::optional<GeneralNumbers> countGeneralNumbers();

class Fnombres : public ui::Window {
    Q_OBJECT
public:
    explicit Fnombres(QWidget* parent = nullptr);
    QLabel* label(int i) const { return labels_[i]; }  // Label4(0) to Label4(5)

protected:
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* labels_[6] = {};
};

}  // namespace lib::stats
