/*
 * KeyedCombo and KeyedList keep a 64-bit key with each entry and find entries by it; each lookup
 * scans in order and returns the first match. The combo keeps the key as its item data, the list
 * under kKeyRole. The combo also paints its chosen text cut at its right end, and shows the whole
 * text as a tooltip when it is cut; both go through shownText.
 */
#include "platform/ui/lists.h"

#include <QHelpEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QToolTip>

namespace ui {

namespace {
// The list's key role; the combo keeps its key in QComboBox's default item-data role instead.
constexpr int kKeyRole = Qt::UserRole + 1;
}

KeyedCombo::KeyedCombo(const QString& name, QWidget* parent) : QComboBox(parent)
{
    setObjectName(name);
}

void KeyedCombo::addEntry(const QString& text, qint64 key) { addItem(text, QVariant::fromValue(key)); }

// An index out of range, such as -1 when nothing is chosen, or an entry added without data gives
// `none`.
qint64 KeyedCombo::keyAt(int index, qint64 none) const
{
    if (index < 0 || index >= count())
        return none;
    const QVariant v = itemData(index);
    return v.isValid() ? v.toLongLong() : none;
}

int KeyedCombo::indexOfKey(qint64 key) const
{
    for (int i = 0; i < count(); ++i)
        if (itemData(i).isValid() && itemData(i).toLongLong() == key)
            return i;
    return -1;
}

qint64 KeyedCombo::currentKey(qint64 none) const { return keyAt(currentIndex(), none); }

// Unlike currentKey, this tells a chosen entry whose key is -1 apart from no choice at all.
std::optional<qint64> KeyedCombo::chosenKey() const
{
    if (currentIndex() < 0)
        return std::nullopt;
    return currentKey();
}

bool KeyedCombo::selectKey(qint64 key)
{
    const int i = indexOfKey(key);
    // Index -1 clears the choice, so an unknown key leaves nothing chosen rather than the previous
    // entry.
    setCurrentIndex(i);
    return i >= 0;
}

QString KeyedCombo::textOfKey(qint64 key) const
{
    const int i = indexOfKey(key);
    return i >= 0 ? itemText(i) : QString();
}

QString KeyedCombo::shownText() const
{
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // The edit-field rectangle comes from the style, so the width matches what the box really
    // draws: a 120-pixel field elides to 118.
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    // The label is drawn a pixel inside the field on each side.
    return fontMetrics().elidedText(opt.currentText, Qt::ElideRight, field.width() - 2);
}

void KeyedCombo::paintEvent(QPaintEvent* event)
{
    // An editable box shows its text in its line edit, so the default painting stays.
    if (isEditable()) {
        QComboBox::paintEvent(event);
        return;
    }
    // As QComboBox paints itself, with the chosen text fitted to the field: the style would
    // clip a long text, and in a right-to-left box it would lose the text's first letters.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    // The frame and arrow are already drawn; only the label step gets the cut text.
    opt.currentText = shownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

bool KeyedCombo::event(QEvent* event)
{
    // Only when no tooltip was set on the box; a set tooltip goes through QComboBox.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        // A text shown cut is shown whole under the pointer.
        const QString whole = currentText();
        if (shownText() != whole)
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), whole, this);
        else
            QToolTip::hideText();
        // Both branches mark the event handled, so the base class adds no tooltip of its own.
        return true;
    }
    return QComboBox::event(event);
}

KeyedList::KeyedList(const QString& name, QWidget* parent) : QListWidget(parent)
{
    setObjectName(name);
}

void KeyedList::addEntry(const QString& text, qint64 key)
{
    auto* it = new QListWidgetItem(text, this);
    it->setData(kKeyRole, QVariant::fromValue(key));
}

qint64 KeyedList::keyAt(int index, qint64 none) const
{
    // item() gives null for a row out of range, including the -1 that currentRow gives when no row
    // is current.
    const QListWidgetItem* it = item(index);
    if (!it)
        return none;
    const QVariant v = it->data(kKeyRole);
    return v.isValid() ? v.toLongLong() : none;
}

int KeyedList::indexOfKey(qint64 key) const
{
    for (int i = 0; i < count(); ++i) {
        const QVariant v = item(i)->data(kKeyRole);
        if (v.isValid() && v.toLongLong() == key)
            return i;
    }
    return -1;
}

qint64 KeyedList::currentKey(qint64 none) const { return keyAt(currentRow(), none); }

bool KeyedList::selectKey(qint64 key)
{
    const int i = indexOfKey(key);
    // Row -1 leaves no current row; clearSelection also drops any selection left from before.
    setCurrentRow(i);
    if (i < 0)
        clearSelection();
    return i >= 0;
}

QString KeyedList::textOfKey(qint64 key) const
{
    const int i = indexOfKey(key);
    return i >= 0 ? item(i)->text() : QString();
}

}  // namespace ui
