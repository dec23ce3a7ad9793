// Lists and combos whose entries keep the key of the record they name: a choice is kept and
// restored by its key, never by its position.
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <optional>

namespace ui {

class KeyedCombo : public QComboBox {
    Q_OBJECT
public:
    explicit KeyedCombo(const QString& name, QWidget* parent = nullptr);
    void addEntry(const QString& text, qint64 key);
    qint64 keyAt(int index, qint64 none = -1) const;
    int indexOfKey(qint64 key) const;  // first entry with that key, -1 when none
    // The chosen entry's key, or `none` when nothing is chosen.
    qint64 currentKey(qint64 none = -1) const;
    // The chosen entry's key; none when nothing is chosen.
    std::optional<qint64> chosenKey() const;
    // Chooses the entry with that key; with no such entry nothing is chosen and false returned.
    bool selectKey(qint64 key);
    // The text of the entry with that key; blank when there is none.
    QString textOfKey(qint64 key) const;
    // The chosen entry's text as the box shows it: whole when it fits, else cut at its end
    // with an ellipsis (and whole in the hint), never cut at its first letters, whatever the
    // box's direction.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};

class KeyedList : public QListWidget {
    Q_OBJECT
public:
    explicit KeyedList(const QString& name, QWidget* parent = nullptr);
    void addEntry(const QString& text, qint64 key);
    qint64 keyAt(int index, qint64 none = -1) const;
    int indexOfKey(qint64 key) const;
    qint64 currentKey(qint64 none = -1) const;
    bool selectKey(qint64 key);
    QString textOfKey(qint64 key) const;
};

}  // namespace ui
