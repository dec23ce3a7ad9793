// Pictures and picture commands.
//
// A picture command is an image with an optional caption under it: a click on either runs
// the command; the pointer over either marks it (the image gets a border, the caption a
// border on an opaque yellow ground) and shows the command's hint, if any, 150 twips left of
// the image. Marks stay until the surface that holds the commands calls clearHoverMarks(),
// which installHoverReset() arranges on every pointer move over that surface and when the
// pointer leaves it. Commands take
// no focus, so a box's leave-check does not run when one is clicked.
#pragma once

#include "platform/ui/palette.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace ui {

// A picture by role, at size x size pixels: from the desktop's icon theme, else Qt's standard
// icons, else drawn here. Roles: "nouveau", "modifier", "supprimer", "imprimer", "apercu",
// "quitter", "fermer", "valider", "annuler", "rechercher", "filtre", "dossier", "livre",
// "abonne", "bibliotheque", "langue", "fournisseur", "mobilier", "facture", "inventaire",
// "achats", "sorties", "archiver", "importer", "aide", "precedent", "suivant", "premier", "monter",
// "descendre", "ajouter", "retirer", "pret", "retour", "cle", "information", "attention". Any
// other name gives a drawn tile with the name's first letter.
QPixmap picture(const QString& name, int size = 32);
QStringList pictureNames();

// The hint label of a window: red text on light yellow, bordered, sized to its text,
// hidden until a command shows it; it never takes the pointer.
class HintLabel : public QLabel {
    Q_OBJECT
public:
    explicit HintLabel(const QString& name, QWidget* parent);
    // Shows text with its left edge 150 twips left of the anchor's left edge, under the anchor.
    void showFor(QWidget* anchor, const QString& text);
};

class PictureCommand : public QWidget {
    Q_OBJECT
public:
    enum class Mark { Border, Raised, Enlarge };

    // The command carries imageName as its objectName, as does its image; the caption label
    // (created only when captionName is given) carries captionName.
    PictureCommand(const QString& imageName, const QString& captionName, QWidget* parent);

    void setPicture(const QPixmap& pixmap);
    void setPicture(const QString& role, int size = 32);
    void setCaption(const QString& text);
    QString caption() const;
    QLabel* image() const { return image_; }
    QLabel* captionLabel() const { return caption_; }

    void setMarkStyle(Mark style);
    void setMarkColor(const QColor& ground);  // yellow by default
    void setHint(HintLabel* hint, const QString& text);
    void setHintText(const QString& text) { hintText_ = text; }
    void setAction(std::function<void()> action) { action_ = std::move(action); }

    void mark();
    void clearMark();
    bool isMarked() const { return marked_; }
    // Runs the command as a click does: clears the mark, hides the hint, then acts.
    void click();

signals:
    void clicked();
    // The pointer moved over the image (true) or the caption (false).
    void hovered(bool overImage);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPicture();
    void placeImage();
    QLabel* image_ = nullptr;
    QLabel* caption_ = nullptr;
    QPixmap pixmap_;
    Mark style_ = Mark::Border;
    QColor ground_;
    HintLabel* hint_ = nullptr;
    QString hintText_;
    std::function<void()> action_;
    bool marked_ = false;
};

// What sets one picture command apart from the common one: a 600 x 600 twips command with a
// 32-pixel picture marked by a border, no caption and no hint. A caption is set as the command
// rows of the windows set theirs: bold Arial, dark red.
struct CommandLook {
    int width = 600, height = 600;  // twips
    int pictureSize = 32;           // pixels
    PictureCommand::Mark mark = PictureCommand::Mark::Border;
    QString captionName{};          // with a name, a caption label under the image
    QString caption{};
    std::optional<QFont> captionFont{};      // palette::captionFont() unless given
    QColor captionColor = palette::darkRed;  // invalid: the text colour of the window
    HintLabel* hint = nullptr;      // with a hint label, the pointer over the command shows hintText
    QString hintText{};
    bool quits = false;             // leaves its window, as the quit picture does (below)
    bool stops = false;             // closes the panel it stands in (Window::addStopCommand)
};

// The picture command every window makes: named `name`, showing the picture of `role`, placed
// at left, top (twips) in parent, running action when clicked. The first one in a window that
// shows the quit picture ("quitter"), or that the look says quits, is that window's quit command
// (Window::setQuitCommand): Escape and the title bar's close run it while it can be clicked. One
// that the look says stops is its panel's stop (Window::addStopCommand).
PictureCommand* pictureCommand(QWidget* parent, const QString& name, const QString& role, int left, int top,
                               std::function<void()> action, const CommandLook& look = {});

// Clears the marks of every picture command under container and hides its hint labels and
// hover frames (shapes made hover frames).
void clearHoverMarks(QWidget* container);
// Makes every pointer move over surface (and over its plain children) call clearHoverMarks
// on it, then extra when given.
void installHoverReset(QWidget* surface, std::function<void()> extra = {});

}  // namespace ui
