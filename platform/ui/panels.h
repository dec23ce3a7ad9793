// 3D panels, frames, shapes and tab panels.
#pragma once

#include <QColor>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

namespace ui {

// A 3D panel: a raised (or inset) bevelled surface with an optional centred caption.
class Panel3D : public QFrame {
    Q_OBJECT
public:
    enum class Bevel { Raised, Inset, None };
    explicit Panel3D(const QString& name, QWidget* parent, Bevel bevel = Bevel::Raised, int bevelWidth = 2);
    void setBevel(Bevel bevel, int width = 2);
    void setCaption(const QString& text);
    QString caption() const;
    void setCaptionAlignment(Qt::Alignment a);
    QLabel* captionLabel() const { return caption_; }

private:
    QLabel* caption_ = nullptr;
};

// A label standing behind `over` as its shadow, offset down and right by offsetTwips
// (title panels and entry-panel titles). It follows the control when it moves or resizes,
// and shows and hides with it.
QLabel* addShadow(QWidget* over, const QString& name, const QColor& color, int offsetTwips = 60);

// A frame with a caption (a group of controls).
class Frame3D : public QGroupBox {
    Q_OBJECT
public:
    Frame3D(const QString& name, const QString& caption, QWidget* parent);
};

// A shape: a rectangle, rounded rectangle or ellipse with a border width and colour, filled
// or transparent. It never takes the pointer. A shape made a hover frame is hidden by
// clearHoverMarks() and shown by the program when the pointer is over what it frames.
class Shape : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Rectangle, RoundedRectangle, Ellipse };
    Shape(const QString& name, QWidget* parent, Kind kind = Kind::RoundedRectangle);
    void setKind(Kind kind);
    void setBorder(const QColor& color, int width);
    void setFill(const QColor& color);  // invalid colour: transparent
    void setHoverFrame(bool on);
    bool isHoverFrame() const { return hoverFrame_; }
    QColor borderColor() const { return border_; }
    int borderWidth() const { return width_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Kind kind_;
    QColor border_ = Qt::black;
    QColor fill_;
    int width_ = 1;
    bool hoverFrame_ = false;
};

// A tabbed panel; pages are plain widgets that track the pointer so that a hover reset can
// be installed on them.
class TabPanel : public QTabWidget {
    Q_OBJECT
public:
    TabPanel(const QString& name, QWidget* parent);
    QWidget* addPage(const QString& caption, const QString& pageName = QString());
};

}  // namespace ui
