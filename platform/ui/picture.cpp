/*
 * Supplies pictures by role and the picture commands that show them. picture() trims and
 * lowercases a name, then looks it up in a fixed role table. It tries theme icon names, then a
 * standard style icon, then a drawn tile, and caches each result per name and size for the life of
 * the process. A PictureCommand wraps an image label and an optional caption label and filters
 * their mouse events to mark itself, show a hint and run its click. clearHoverMarks, driven by a
 * HoverReset filter on the surface, removes those marks. pictureCommand builds a command from a
 * CommandLook and may register it with its Window as a quit or stop command.
 */
#include "platform/ui/picture.h"

#include "platform/ui/geometry.h"
#include "platform/ui/palette.h"
#include "platform/ui/panels.h"
#include "platform/ui/window.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStandardPaths>
#include <QStyle>
#include <QVBoxLayout>
#include <mutex>

namespace ui {

namespace {

// One table row: the role key, theme icon names tried in order, a standard pixmap (-1 for none),
// and the colour and glyph of the drawn fallback tile.
struct Source {
    const char* role;
    QStringList theme;
    int standard;  // QStyle::StandardPixmap, or -1
    QColor tile;
    QString glyph;
};

const QList<Source>& sources()
{
    // Built once on first call; pictureNames reports this order, and lookups take the first row
    // whose role matches.
    static const QList<Source> s = {
        {"nouveau", {"document-new"}, QStyle::SP_FileIcon, QColor(40, 120, 200), "+"},
        {"modifier", {"document-properties", "accessories-text-editor"}, QStyle::SP_FileDialogDetailedView, QColor(200, 140, 30), "M"},
        {"supprimer", {"edit-delete"}, QStyle::SP_TrashIcon, QColor(190, 40, 40), "X"},
        {"imprimer", {"document-print"}, -1, QColor(90, 90, 90), "P"},
        {"apercu", {"document-print-preview"}, -1, QColor(90, 90, 90), "A"},
        {"quitter", {"application-exit", "system-log-out"}, QStyle::SP_DialogCloseButton, QColor(160, 30, 30), "Q"},
        {"fermer", {"window-close"}, QStyle::SP_DialogCloseButton, QColor(160, 30, 30), "X"},
        {"valider", {"emblem-default", "dialog-ok"}, QStyle::SP_DialogOkButton, QColor(30, 140, 60), "V"},
        {"annuler", {"process-stop", "dialog-cancel"}, QStyle::SP_DialogCancelButton, QColor(190, 40, 40), "A"},
        {"rechercher", {"edit-find", "system-search"}, QStyle::SP_FileDialogContentsView, QColor(40, 120, 200), "R"},
        {"filtre", {"edit-find-replace", "view-sort-ascending"}, -1, QColor(120, 60, 160), "F"},
        {"dossier", {"folder", "folder-open"}, QStyle::SP_DirIcon, QColor(210, 170, 60), "D"},
        {"livre", {"accessories-dictionary"}, -1, QColor(120, 70, 30), "L"},
        {"bibliotheque", {"accessories-dictionary"}, -1, QColor(120, 70, 30), "B"},
        {"abonne", {"system-users", "user-info"}, -1, QColor(40, 120, 200), "A"},
        {"langue", {"preferences-desktop-locale"}, -1, QColor(30, 140, 60), "ع"},
        {"fournisseur", {"address-book-new", "contact-new"}, -1, QColor(30, 110, 110), "F"},
        {"mobilier", {"applications-office", "emblem-package"}, -1, QColor(150, 90, 40), "M"},
        {"facture", {"emblem-documents", "x-office-document"}, QStyle::SP_FileIcon, QColor(90, 90, 160), "F"},
        {"inventaire", {"accessories-calculator", "x-office-spreadsheet"}, -1, QColor(30, 110, 110), "I"},
        {"achats", {"go-down", "list-add"}, QStyle::SP_ArrowDown, QColor(30, 140, 60), "+"},
        {"sorties", {"go-up", "list-remove"}, QStyle::SP_ArrowUp, QColor(190, 90, 30), "-"},
        {"archiver", {"document-save"}, QStyle::SP_DialogSaveButton, QColor(40, 120, 200), "S"},
        {"importer", {"document-open"}, QStyle::SP_DialogOpenButton, QColor(40, 120, 200), "O"},
        {"aide", {"help-browser", "help-contents"}, QStyle::SP_DialogHelpButton, QColor(40, 120, 200), "?"},
        {"precedent", {"go-previous"}, QStyle::SP_ArrowLeft, QColor(90, 90, 90), "<"},
        {"suivant", {"go-next"}, QStyle::SP_ArrowRight, QColor(90, 90, 90), ">"},
        {"premier", {"go-first"}, QStyle::SP_MediaSkipBackward, QColor(90, 90, 90), "|<"},
        {"monter", {"go-up"}, QStyle::SP_ArrowUp, QColor(90, 90, 90), "^"},
        {"descendre", {"go-down"}, QStyle::SP_ArrowDown, QColor(90, 90, 90), "v"},
        {"ajouter", {"list-add"}, -1, QColor(30, 140, 60), "+"},
        {"retirer", {"list-remove"}, -1, QColor(190, 40, 40), "-"},
        {"pret", {"mail-send", "go-jump"}, -1, QColor(30, 140, 60), ">"},
        {"retour", {"mail-reply-sender", "go-previous"}, -1, QColor(200, 140, 30), "<"},
        {"cle", {"dialog-password"}, -1, QColor(200, 140, 30), "K"},
        {"information", {"dialog-information"}, QStyle::SP_MessageBoxInformation, QColor(40, 120, 200), "i"},
        {"attention", {"dialog-warning"}, QStyle::SP_MessageBoxWarning, QColor(220, 160, 0), "!"},
    };
    return s;
}

// Without a desktop session no theme is set; take a common one when it is installed.
void chooseIconTheme()
{
    static std::once_flag once;
    // call_once sets the search paths and theme only once, even when pictures are first asked for
    // from several threads.
    std::call_once(once, [] {
        // Without a platform theme Qt searches its resources only.
        QStringList paths = QIcon::themeSearchPaths();
        // Each "icons" directory of the generic data locations is appended unless already listed,
        // so the existing paths keep priority.
        for (const QString& dir :
             QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                       QStandardPaths::LocateDirectory))
            if (!paths.contains(dir))
                paths << dir;
        QIcon::setThemeSearchPaths(paths);
        const QString current = QIcon::themeName();
        // A theme that is already set is kept; hicolor alone counts as no theme.
        if (!current.isEmpty() && current != QLatin1String("hicolor"))
            return;
        // Search paths are tried in order and, within each, the four themes in listed order; the
        // first with an index.theme wins. If none is found the theme stays as it was.
        for (const QString& path : QIcon::themeSearchPaths()) {
            for (const char* theme : {"Adwaita", "breeze", "oxygen", "gnome"}) {
                if (QFileInfo::exists(QDir(path).filePath(QString::fromLatin1(theme) + "/index.theme"))) {
                    QIcon::setThemeName(QString::fromLatin1(theme));
                    return;
                }
            }
        }
    });
}

QPixmap drawnTile(const QString& glyph, const QColor& color, int size)
{
    QPixmap pm(size, size);
    // A transparent start leaves the corners outside the rounded rectangle see-through.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The margin is size/16 and the radius size/6: at 32 the tile is (2,2) sized 28x28 with a
    // radius of about 5.33.
    const qreal m = size / 16.0;
    path.addRoundedRect(QRectF(m, m, size - 2 * m, size - 2 * m), size / 6.0, size / 6.0);
    QLinearGradient g(0, 0, 0, size);
    g.setColorAt(0, color.lighter(140));
    g.setColorAt(1, color);
    p.fillPath(path, g);
    // The outline is at least 1 pixel and grows as size/32 for larger tiles.
    p.setPen(QPen(color.darker(150), qMax(1.0, size / 32.0)));
    p.drawPath(path);
    QFont f;
    f.setFamilies({"DejaVu Sans", "Noto Sans", "Noto Sans Arabic"});
    f.setBold(true);
    // The glyph is 55% of the tile, 17 pixels at size 32, drawn centred in white.
    f.setPixelSize(int(size * 0.55));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, glyph);
    return pm;
}

// Icons come in the sizes their theme has; every picture is size x size, centred.
QPixmap fitted(const QPixmap& pm, int size)
{
    // Sizes are compared in device-independent pixels; an exact fit is returned unchanged.
    if (pm.deviceIndependentSize().toSize() == QSize(size, size))
        return pm;
    // The aspect ratio is kept: a 32x24 icon fitted to 32 stays 32x24 and is drawn 4 rows down,
    // leaving transparent bands above and below.
    const QPixmap scaled = pm.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap out(size, size);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.drawPixmap((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled);
    return out;
}

}  // namespace

QStringList pictureNames()
{
    QStringList names;
    for (const Source& s : sources())
        names << QString::fromLatin1(s.role);
    return names;
}

namespace {

// Expects a role already trimmed and lowercased by picture().
QPixmap findPicture(const QString& role, int size)
{
    for (const Source& s : sources()) {
        if (role != QLatin1String(s.role))
            continue;
        // A null icon or null pixmap falls through to the next theme name, so the first usable one
        // wins.
        for (const QString& theme : s.theme) {
            const QIcon icon = QIcon::fromTheme(theme);
            if (!icon.isNull()) {
                const QPixmap pm = icon.pixmap(size, size);
                if (!pm.isNull())
                    return fitted(pm, size);
            }
        }
        // Rows with -1, or a run with no application style, skip straight to the drawn tile.
        if (s.standard >= 0 && QApplication::style()) {
            const QIcon icon = QApplication::style()->standardIcon(QStyle::StandardPixmap(s.standard));
            if (!icon.isNull())
                return fitted(icon.pixmap(size, size), size);
        }
        // A known role whose icons all fail still gets its own glyph and colour.
        return drawnTile(s.glyph, s.tile, size);
    }
    // An unknown role gets a grey tile with its first letter in upper case ("stock" gives "S"); an
    // empty role gives "?".
    return drawnTile(role.isEmpty() ? QStringLiteral("?") : role.left(1).toUpper(), QColor(90, 90, 90), size);
}

}  // namespace

QPixmap picture(const QString& name, int size)
{
    // Runs before any lookup so QIcon::fromTheme searches the chosen theme.
    chooseIconTheme();
    const QString role = name.trimmed().toLower();
    // Each picture is found and drawn once: a window opened again shows the same ones.
    static QHash<QPair<QString, int>, QPixmap> found;
    // The key uses the normalised role, so " Quitter " and "quitter" share an entry, while sizes
    // 32 and 48 are separate; unknown names are cached too.
    const QPair<QString, int> key{role, size};
    if (const auto it = found.constFind(key); it != found.constEnd())
        return *it;
    const QPixmap pm = findPicture(role, size);
    found.insert(key, pm);
    return pm;
}

// ---------------------------------------------------------------- HintLabel

HintLabel::HintLabel(const QString& name, QWidget* parent) : QLabel(parent)
{
    setObjectName(name);
    setColors(this, palette::darkRed, palette::lightYellow);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setMargin(2);
    // Mouse transparency stops a hint lying over a command from taking that command's pointer
    // moves.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void HintLabel::showFor(QWidget* anchor, const QString& text)
{
    setText(text);
    // Sized to its text first, because the clamping below uses width() and height().
    adjustSize();
    QWidget* host = parentWidget();
    // Maps a point of w into host coordinates by way of their common window; when host is itself
    // the window, window coordinates are used as they are.
    const auto inHost = [host](QWidget* w, QPoint p) {
        const QPoint inWindow = w->mapTo(w->window(), p);
        return host == host->window() ? inWindow : host->mapFrom(host->window(), inWindow);
    };
    // Left edge 150 twips left of the image; under the command (below its caption, if any).
    QWidget* below = qobject_cast<PictureCommand*>(anchor->parentWidget()) ? anchor->parentWidget() : anchor;
    // x comes from the anchor's left edge shifted left; y is 2 pixels below the bottom of `below`.
    QPoint at(inHost(anchor, QPoint(0, 0)).x() - px(150), inHost(below, QPoint(0, below->height() + 2)).y());
    // Kept inside the host. When the hint is wider than the host, qMax keeps the bound at 0 and
    // the hint sits at the left edge.
    at.setX(qBound(0, at.x(), qMax(0, host->width() - width())));
    at.setY(qBound(0, at.y(), qMax(0, host->height() - height())));
    move(at);
    // Raised so sibling commands do not cover it.
    raise();
    show();
}

// ---------------------------------------------------------------- PictureCommand

PictureCommand::PictureCommand(const QString& imageName, const QString& captionName, QWidget* parent)
    : QWidget(parent), ground_(palette::yellow)
{
    setObjectName(imageName);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);

    image_ = new QLabel(this);
    // The command and its image share one objectName.
    image_->setObjectName(imageName);
    image_->setAlignment(Qt::AlignCenter);
    image_->setFocusPolicy(Qt::NoFocus);
    image_->setMouseTracking(true);
    // Filtering the child labels routes their hovers and clicks to mark() and click().
    image_->installEventFilter(this);

    // Without a caption the image is centred on the command by hand (placeImage): a layout would
    // hang a marking room taller than the command from its top and cut the picture's foot.
    if (!captionName.isEmpty()) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        layout->addWidget(image_, 0, Qt::AlignHCenter);
        // A hidden picture keeps its room: the caption stays where the commands beside it have theirs.
        QSizePolicy keep = image_->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        image_->setSizePolicy(keep);
        caption_ = new QLabel(this);
        caption_->setObjectName(captionName);
        caption_->setAlignment(Qt::AlignCenter);
        caption_->setFocusPolicy(Qt::NoFocus);
        caption_->setMouseTracking(true);
        caption_->setMargin(1);
        caption_->installEventFilter(this);
        // The ground goes into the caption's Window colour, which shows only while mark() turns on
        // background filling.
        setMarkColor(ground_);
        layout->addWidget(caption_, 0, Qt::AlignHCenter);
    }
    // Every command starts unmarked, with no frames.
    clearMark();
}

void PictureCommand::setPicture(const QPixmap& pixmap)
{
    pixmap_ = pixmap;
    showPicture();
}

void PictureCommand::setPicture(const QString& role, int size) { setPicture(picture(role, size)); }

void PictureCommand::setCaption(const QString& text)
{
    if (caption_) {
        caption_->setText(text);
        // Resized to the new text.
        caption_->adjustSize();
    }
}

QString PictureCommand::caption() const { return caption_ ? caption_->text() : QString(); }

void PictureCommand::setMarkStyle(Mark style)
{
    style_ = style;
    // A style change resizes the image room, since Enlarge reserves more than the frame styles.
    showPicture();
}

void PictureCommand::setMarkColor(const QColor& ground)
{
    ground_ = ground;
    // The colour is kept in ground_ even without a caption; there is just no label to recolour.
    if (caption_) {
        QPalette pal = caption_->palette();
        pal.setColor(QPalette::Window, ground_);
        caption_->setPalette(pal);
    }
}

void PictureCommand::setHint(HintLabel* hint, const QString& text)
{
    hint_ = hint;
    hintText_ = text;
}

void PictureCommand::showPicture()
{
    if (pixmap_.isNull()) {
        // A null pixmap clears the label and leaves its size as it was.
        image_->clear();
        return;
    }
    // Room for the border, or for the enlarged picture, so that marking never moves anything.
    const QSize base = pixmap_.deviceIndependentSize().toSize();
    // A 32x32 picture gets 42x42 under Enlarge (40 plus 2) and 38x38 otherwise (room for a frame).
    const QSize room = style_ == Mark::Enlarge ? base * 5 / 4 + QSize(2, 2) : base + QSize(6, 6);
    image_->setFixedSize(room);
    // The picture is enlarged only while marked (32 to 40), inside room already reserved, so
    // nothing moves.
    if (style_ == Mark::Enlarge && marked_)
        image_->setPixmap(pixmap_.scaled(base * 5 / 4, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        image_->setPixmap(pixmap_);
    placeImage();
}

void PictureCommand::placeImage()
{
    // With a caption the layout places the image.
    if (caption_)
        return;
    // Centred by hand: a 60x60 command with a 38x38 image puts it at (11,11).
    image_->move((width() - image_->width()) / 2, (height() - image_->height()) / 2);
}

void PictureCommand::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeImage();
}

void PictureCommand::mark()
{
    // Frames change only on the first mark; further moves only reposition the hint.
    if (!marked_) {
        marked_ = true;
        switch (style_) {
        case Mark::Border: image_->setFrameStyle(QFrame::Box | QFrame::Plain); image_->setLineWidth(1); break;
        case Mark::Raised: image_->setFrameStyle(QFrame::Panel | QFrame::Raised); image_->setLineWidth(2); break;
        // marked_ is already true, so showPicture swaps in the enlarged pixmap.
        case Mark::Enlarge: showPicture(); break;
        }
        if (caption_) {
            caption_->setFrameStyle(QFrame::Box | QFrame::Plain);
            caption_->setAutoFillBackground(true);
        }
    }
    // The hint is shown on every call, so it is placed again from the image's current position.
    if (hint_ && !hintText_.isEmpty())
        hint_->showFor(image_, hintText_);
}

void PictureCommand::clearMark()
{
    // Cleared before showPicture, so Enlarge goes back to the base pixmap.
    marked_ = false;
    image_->setFrameStyle(QFrame::NoFrame);
    if (style_ == Mark::Enlarge)
        showPicture();
    if (caption_) {
        caption_->setFrameStyle(QFrame::NoFrame);
        caption_->setAutoFillBackground(false);
    }
    if (hint_)
        hint_->hide();
}

void PictureCommand::click()
{
    // A disabled command ignores clicks, including those from Escape and the close button.
    if (!isEnabled())
        return;
    clearMark();
    // If a slot on clicked deletes this command, the QPointer becomes null and the action is
    // skipped.
    QPointer<PictureCommand> self(this);
    emit clicked();
    if (self && action_) {
        auto action = action_;  // the action may unload the window that owns this command
        action();
    }
}

bool PictureCommand::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == image_ || (caption_ && watched == caption_)) {
        if (event->type() == QEvent::MouseMove) {
            mark();
            emit hovered(watched == image_);
            // The move is eaten, so it does not go on to the surface, whose HoverReset would clear
            // the mark just set.
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(event);
            auto* w = static_cast<QWidget*>(watched);
            // Only a left release inside the same label clicks; releasing after dragging off it
            // does nothing.
            if (me->button() == Qt::LeftButton && w->rect().contains(me->position().toPoint())) {
                click();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PictureCommand::mouseMoveEvent(QMouseEvent* event)
{
    // Between the image and its caption: the command is still under the pointer.
    mark();
    // Accepting stops the move from going on to the surface, where HoverReset would clear the
    // mark.
    event->accept();
}

void PictureCommand::mouseReleaseEvent(QMouseEvent* event)
{
    // A release anywhere in the command clicks, including the gap between image and caption.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
}

// ---------------------------------------------------------------- hover reset

void clearHoverMarks(QWidget* container)
{
    if (!container)
        return;
    // findChildren searches all descendants, not just direct children.
    for (PictureCommand* c : container->findChildren<PictureCommand*>())
        c->clearMark();
    for (HintLabel* h : container->findChildren<HintLabel*>())
        h->hide();
    // Only shapes flagged as hover frames are hidden; other shapes stay.
    for (Shape* s : container->findChildren<Shape*>())
        if (s->isHoverFrame())
            s->hide();
}

namespace {
class HoverReset : public QObject {
public:
    // Parented to the surface, so it is deleted with it.
    HoverReset(QWidget* surface, std::function<void()> extra)
        : QObject(surface), surface_(surface), extra_(std::move(extra))
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Leaving the surface altogether (for another window, a dialog that opens under the
        // pointer) counts as a move off every mark.
        if (watched == surface_ && (event->type() == QEvent::MouseMove || event->type() == QEvent::Leave)) {
            clearHoverMarks(surface_);
            if (extra_)
                extra_();
        }
        // Returning false leaves the surface's own handling untouched.
        return false;
    }

private:
    QWidget* surface_;
    std::function<void()> extra_;
};
}  // namespace

void installHoverReset(QWidget* surface, std::function<void()> extra)
{
    // Tracking makes moves arrive without a button held.
    surface->setMouseTracking(true);
    surface->installEventFilter(new HoverReset(surface, std::move(extra)));
}

PictureCommand* pictureCommand(QWidget* parent, const QString& name, const QString& role, int left, int top,
                               std::function<void()> action, const CommandLook& look)
{
    auto* command = new PictureCommand(name, look.captionName, parent);
    command->setPicture(role, look.pictureSize);
    if (!look.captionName.isEmpty()) {
        // The look's font, or the shared caption font when none is given.
        command->captionLabel()->setFont(look.captionFont.value_or(palette::captionFont()));
        // An invalid colour leaves the caption with the colours it inherits.
        if (look.captionColor.isValid())
            setColors(command->captionLabel(), look.captionColor);
        command->setCaption(look.caption);
    }
    if (look.hint)
        command->setHint(look.hint, look.hintText);
    // Set after the picture, so showPicture runs again and reserves the room this style needs.
    command->setMarkStyle(look.mark);
    command->setAction(std::move(action));
    placeTwips(command, left, top, look.width, look.height);
    // The quit picture leaves its window: Escape and the title bar's close run it as a click does.
    if (look.stops) {
        // Only a parent window that is a Window registers anything; stops take precedence over
        // quits.
        if (auto* window = qobject_cast<Window*>(parent->window()))
            window->addStopCommand(command, [command] { command->click(); });
    } else if (look.quits || role == QLatin1String("quitter")) {
        // Only the first quitting command of a window is registered; later ones are plain
        // commands.
        if (auto* window = qobject_cast<Window*>(parent->window()); window && !window->hasQuitCommand())
            window->setQuitCommand(command, [command] { command->click(); });
    }
    return command;
}

}  // namespace ui
