/*
 * Builds the plain decorative widgets: bevelled panels with a caption label made on demand, shadow
 * labels that follow another widget, captioned group frames, painted shapes that ignore the
 * pointer, and tab panels whose pages track the pointer. A shadow is a label in the same parent as
 * the widget it shadows. An event filter owned by the shadow keeps it offset behind that widget,
 * so the filter goes when the shadow is deleted.
 */
#include "platform/ui/panels.h"

#include "platform/ui/geometry.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace ui {

Panel3D::Panel3D(const QString& name, QWidget* parent, Bevel bevel, int bevelWidth) : QFrame(parent)
{
    setObjectName(name);
    // Filling the background makes the panel paint its palette's window colour under the bevel.
    setAutoFillBackground(true);
    setBevel(bevel, bevelWidth);
}

void Panel3D::setBevel(Bevel bevel, int width)
{
    switch (bevel) {
    case Bevel::Raised: setFrameStyle(QFrame::Panel | QFrame::Raised); break;
    case Bevel::Inset: setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
    case Bevel::None: setFrameStyle(QFrame::NoFrame); break;
    }
    // With Bevel::None the width is still stored, but there is no frame to draw it.
    setLineWidth(width);
}

void Panel3D::setCaption(const QString& text)
{
    // The label and its layout are made on the first call only; later calls just replace the text.
    // The layout stretches the label over the panel, and mouse transparency lets clicks reach the
    // panel.
    if (!caption_) {
        caption_ = new QLabel(this);
        caption_->setObjectName(objectName() + QStringLiteral("_caption"));
        caption_->setAlignment(Qt::AlignCenter);
        caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(2, 0, 2, 0);
        layout->addWidget(caption_);
    }
    caption_->setText(text);
}

// A panel that never had a caption reports an empty string.
QString Panel3D::caption() const { return caption_ ? caption_->text() : QString(); }

void Panel3D::setCaptionAlignment(Qt::Alignment a)
{
    // An empty caption is made first so there is a label, and a layout, to align.
    if (!caption_)
        setCaption(QString());
    caption_->setAlignment(a);
}

namespace {
class ShadowFollower : public QObject {
public:
    ShadowFollower(QWidget* over, QLabel* shadow, int offset)
        : QObject(shadow), over_(over), shadow_(shadow), offset_(offset)
    {
        // The first follow() call puts the shadow in place at once, before any event arrives.
        over->installEventFilter(this);
        follow();
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            follow();
            break;
        default:
            break;
        }
        // Returning false lets `over` still receive every event it would otherwise get.
        return false;
    }
    void follow()
    {
        // Both widgets share a parent, so the geometries share coordinates: a widget at (10,20)
        // sized 100x30 with offset 4 gets a shadow at (14,24) of the same size.
        shadow_->setGeometry(over_->geometry().translated(offset_, offset_));
        // isHidden follows the widget's own hidden flag, not whether its ancestors are shown.
        shadow_->setVisible(!over_->isHidden());
        // Restacked on every event, because raising `over` or a sibling can change the order.
        shadow_->stackUnder(over_);
    }

private:
    QWidget* over_;
    QLabel* shadow_;
    int offset_;
};
}  // namespace

QLabel* addShadow(QWidget* over, const QString& name, const QColor& color, int offsetTwips)
{
    auto* shadow = new QLabel(over->parentWidget());
    shadow->setObjectName(name);
    setColors(shadow, QColor(), color);
    shadow->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The offset is kept at least 1, so a tiny offsetTwips still shows a shadow.
    new ShadowFollower(over, shadow, qMax(1, px(offsetTwips)));
    return shadow;
}

Frame3D::Frame3D(const QString& name, const QString& caption, QWidget* parent) : QGroupBox(caption, parent)
{
    setObjectName(name);
}

Shape::Shape(const QString& name, QWidget* parent, Kind kind) : QWidget(parent), kind_(kind)
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void Shape::setKind(Kind kind)
{
    kind_ = kind;
    update();
}

void Shape::setBorder(const QColor& color, int width)
{
    border_ = color;
    // A negative width is clamped to 0, which draws no border.
    width_ = qMax(0, width);
    update();
}

void Shape::setFill(const QColor& color)
{
    fill_ = color;
    update();
}

void Shape::setHoverFrame(bool on)
{
    hoverFrame_ = on;
    // Turning the flag on hides the shape at once; turning it off leaves its visibility alone.
    if (on)
        hide();
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half the pen width so the stroke stays inside the widget: width 4 on a 100x50 shape
    // draws on (2,2) sized 96x46.
    const qreal half = width_ / 2.0;
    const QRectF r = QRectF(rect()).adjusted(half, half, -half, -half);
    p.setPen(width_ > 0 ? QPen(border_, width_) : Qt::NoPen);
    p.setBrush(fill_.isValid() ? QBrush(fill_) : Qt::NoBrush);
    switch (kind_) {
    case Kind::Rectangle: p.drawRect(r); break;
    case Kind::RoundedRectangle: {
        // The corner radius is an eighth of the shorter side: 96x46 gives 5.75.
        const qreal radius = qMin(r.width(), r.height()) / 8.0;
        p.drawRoundedRect(r, radius, radius);
        break;
    }
    case Kind::Ellipse: p.drawEllipse(r); break;
    }
}

TabPanel::TabPanel(const QString& name, QWidget* parent) : QTabWidget(parent)
{
    setObjectName(name);
    setMouseTracking(true);
}

QWidget* TabPanel::addPage(const QString& caption, const QString& pageName)
{
    auto* page = new QWidget(this);
    // With no page name the index before adding is used: panel "tabs" holding two pages names its
    // third "tabs_page2".
    page->setObjectName(pageName.isEmpty() ? objectName() + QStringLiteral("_page") + QString::number(count())
                                           : pageName);
    page->setMouseTracking(true);
    addTab(page, caption);
    return page;
}

}  // namespace ui
