/*
 * The program's main window: the constructor fills the menu bar from the menu entry table and lays
 * out a fixed-size surface with a toolbar band of picture commands, a middle band of pictures and
 * identity labels, and a bottom band of framed boxes and links. Menu items, icons and labels
 * either call handlers_ by name or open windows registered by name; the three windows registered
 * here are unregistered in the destructor. load runs the startup sequence and then bascule_1,
 * which reads the globals to set every caption and enabled state. switchLanguage negates
 * Langue_Courante and refreshes all captions, and any close request goes through requestQuit.
 */
#include "inventory/shell/main_window.h"

#include "common/state/globals.h"
#include "common/base/hooks.h"
#include "inventory/shell/captions.h"
#include "inventory/shell/menus.h"
#include "inventory/shell/password_windows.h"
#include "inventory/shell/resolution.h"
#include "inventory/shell/school_year.h"
#include "inventory/shell/startup_dialogs.h"
#include "platform/ui/geometry.h"
#include "platform/ui/message.h"
#include "platform/ui/palette.h"
#include "platform/ui/translations.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace shell {

namespace {

// A label of the main window that reacts to the pointer and to clicks.
class ActiveLabel : public QLabel {
public:
    ActiveLabel(const QString& name, QWidget* parent) : QLabel(parent)
    {
        setObjectName(name);
        // Mouse tracking makes mouseMoveEvent arrive without a pressed button; onHover depends on
        // it.
        setMouseTracking(true);
        setAlignment(Qt::AlignCenter);
        ui::setColors(this, ui::palette::darkRed);
    }
    std::function<void()> onClick;
    std::function<void()> onHover;

protected:
    void mouseMoveEvent(QMouseEvent* e) override
    {
        // Called on every move over the label, not only on entry, so each hover handler must give
        // the same result when it runs repeatedly.
        if (onHover)
            onHover();
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The click fires on release of the left button, and only when a handler is set and the
        // label is enabled.
        if (e->button() == Qt::LeftButton && onClick && isEnabled())
            onClick();
    }
};

void setBorder(QLabel* label, bool on)
{
    // A plain box frame marks the hovered label; the hover resets below remove it with on = false.
    label->setFrameStyle(on ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
}

// The two decorative pictures of the middle band, drawn here.
QPixmap decoration(int which)
{
    // Every value of which other than 0 draws the second picture.
    QPixmap pm(220, 190);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (which == 0) {
        // a school building under a flag
        p.setPen(QPen(ui::palette::darkRed, 2));
        p.setBrush(QColor(250, 235, 200));
        p.drawRect(20, 80, 180, 95);
        QPainterPath roof;
        roof.moveTo(10, 82);
        roof.lineTo(110, 30);
        roof.lineTo(210, 82);
        roof.closeSubpath();
        p.setBrush(QColor(200, 60, 40));
        p.drawPath(roof);
        p.setBrush(QColor(120, 170, 220));
        for (int i = 0; i < 4; ++i)
            p.drawRect(35 + i * 44, 100, 24, 24);
        p.setBrush(QColor(150, 90, 40));
        p.drawRect(95, 135, 30, 40);
        p.drawLine(110, 30, 110, 4);
        p.setBrush(QColor(0, 140, 60));
        p.drawRect(110, 4, 22, 8);
        p.setBrush(Qt::white);
        p.drawRect(110, 12, 22, 8);
    } else {
        // a register and a stack of boxes
        p.setPen(QPen(ui::palette::darkRed, 2));
        p.setBrush(QColor(255, 250, 220));
        p.drawRoundedRect(20, 30, 110, 140, 6, 6);
        p.setPen(QPen(QColor(160, 120, 80), 1));
        for (int y = 55; y < 160; y += 14)
            p.drawLine(32, y, 118, y);
        p.setPen(QPen(ui::palette::darkRed, 2));
        p.setBrush(QColor(210, 170, 110));
        p.drawRect(140, 120, 60, 50);
        p.drawRect(150, 75, 45, 45);
        p.drawRect(155, 40, 35, 35);
    }
    return pm;
}

}  // namespace

Form1::Form1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    // The title is built once, from Date_Revision as it stands when the window is constructed.
    setWindowTitle(QStringLiteral("   EL TARVEL  Version  2.0  (Révisé le ") + globals::Date_Revision +
                   QStringLiteral(")"));
    // The lambdas capture this, so they stay valid only while this window lives.
    handlers_.bascule = [this] { bascule_1(); };
    handlers_.quit = [this] { requestQuit(); };
    handlers_.resolutionChanged = [this] { refreshResolutionChecks(); };
    // The windows of this shell, found by name like every other.
    registerWindow(QStringLiteral("A_S"), [this] { A_S(this).showModal(); });
    registerWindow(QStringLiteral("New_MPS"), [this] { New_MPS(this).showModal(); });
    registerWindow(QStringLiteral("Form_R"), [this] { Form_R(this).showModal(); });
    buildMenus();
    buildSurface();
}

Form1::~Form1()
{
    // Registering an empty function over each name keeps later lookups from calling lambdas that
    // capture the destroyed window.
    for (const char* name : {"A_S", "New_MPS", "Form_R"})
        registerWindow(QString::fromLatin1(name), {});
}

// Looks the label up by object name and gives null if none matches; the callers below use the
// result directly, so every name they pass must be one built in buildSurface.
QLabel* Form1::label(const QString& name) const { return findChild<QLabel*>(name); }

void Form1::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setFont(ui::palette::textFont());
    for (const MenuEntry& e : menuEntries()) {
        const QString name = QString::fromLatin1(e.name);
        const QString parentName = QString::fromLatin1(e.parent);
        // The parent is looked up in menus_ at this point, so a submenu must come before its
        // children in menuEntries; an unknown parent name yields null and the entry goes onto the
        // bar.
        QMenu* parentMenu = parentName.isEmpty() ? nullptr : menus_.value(parentName);
        QAction* act = nullptr;
        if (e.submenu) {
            auto* m = new QMenu(QString::fromUtf8(e.french), this);
            m->setObjectName(name);
            m->setLayoutDirection(Qt::LeftToRight);
            menus_.insert(name, m);
            act = parentMenu ? parentMenu->addMenu(m) : bar->addMenu(m);
        } else if (QLatin1String(e.french) == QLatin1String("-")) {
            act = parentMenu->addSeparator();
        } else {
            act = parentMenu ? parentMenu->addAction(QString::fromUtf8(e.french)) : bar->addAction(QString::fromUtf8(e.french));
            // name is captured by value, so each item runs its own handler through handlers_.run.
            connect(act, &QAction::triggered, this, [this, name] { handlers_.run(name); });
        }
        // For a submenu, act is the action that addMenu returns, so menus_ and actions_ both hold
        // the entry under the same name.
        act->setObjectName(name);
        act->setVisible(!e.hidden);
        act->setEnabled(featureReady(e.feature));
        actions_.insert(name, act);
    }
    for (const char* r : {"R0", "R1", "R2"})
        actions_.value(QString::fromLatin1(r))->setCheckable(true);
    refreshResolutionChecks();
}

void Form1::buildSurface()
{
    // The controls stand on a surface of the designed size, kept centred across the width of
    // the maximised window.
    auto* background = new QWidget(this);
    background->setObjectName(QStringLiteral("Form1_background"));
    ui::setColors(background, QColor(), Qt::white);
    setCentralWidget(background);
    surface_ = new QWidget(background);
    surface_->setObjectName(QStringLiteral("Form1_surface"));
    ui::setFixedSizeTwips(surface_, 15360, 10200);
    // The filter on the background re-centres the surface whenever the background is resized; see
    // eventFilter.
    background->installEventFilter(this);

    // ---- toolbar band: five framed groups
    struct Group { int shape; int heading; int left; int width; std::vector<int> icons; };
    // Fields: index of the Shape1 frame, index of the Label5 heading (-1 for none), left and width
    // in twips, and indices into iconEntries. The groups cover icons 0 to 10, each once, which
    // Libelles_Icones relies on.
    const std::vector<Group> groups = {
        {2, -1, 90, 1440, {0}},
        {1, 0, 1620, 5340, {4, 1, 6, 7}},
        {3, 1, 7050, 5340, {5, 8, 9, 10}},
        {0, 2, 12480, 1440, {2}},
        {4, -1, 14010, 1290, {3}},
    };
    const int top = 90, height = 1950;
    // The windows opened over the band leave its pictures with their captions.
    ui::setCommandBand(surface_, QRect(0, ui::px(top), surface_->width(), ui::px(height)));
    for (const Group& g : groups) {
        auto* frame = new ui::Shape(ui::controlName(QStringLiteral("Shape1"), g.shape), surface_,
                                    ui::Shape::Kind::RoundedRectangle);
        frame->setBorder(Qt::red, 2);
        ui::placeTwips(frame, g.left, top, g.width, height);
        if (g.heading >= 0) {
            auto* heading = new QLabel(surface_);
            heading->setObjectName(ui::controlName(QStringLiteral("Label5"), g.heading));
            heading->setFont(ui::palette::labelFont());
            heading->setAlignment(Qt::AlignCenter);
            ui::setColors(heading, ui::palette::darkRed, ui::palette::yellow);
            ui::placeTwips(heading, g.left + 120, top + 75, g.width - 240, 300);
        }
        // The width after a 60-twip margin on each side is shared evenly; for example (5340 - 120)
        // / 4 = 1305 twips per icon, and a single icon in a 1440-wide group gets 1320.
        const int cell = (g.width - 120) / int(g.icons.size());
        for (size_t k = 0; k < g.icons.size(); ++k) {
            const int i = g.icons[k];
            auto* cmd = ui::pictureCommand(
                surface_, ui::controlName(QStringLiteral("Image5"), i), QString::fromLatin1(iconEntries()[i].role),
                g.left + 60 + int(k) * cell, top + (g.heading >= 0 ? 420 : 240),
                i == 0 ? std::function<void()>([this] { switchLanguage(); }) : [this, i] { handlers_.runIcon(i); },
                {.width = cell,
                 .height = 1440,
                 .pictureSize = 48,
                 .mark = ui::PictureCommand::Mark::Enlarge,
                 .captionName = ui::controlName(QStringLiteral("Label4"), i),
                 .caption = iconCaption(i, globals::Langue_Courante, true)});
            cmd->setEnabled(iconAvailable(i));
            // Only the disabled colour group is changed, so an unavailable icon's caption shows in
            // greyedText.
            QPalette greyed = cmd->captionLabel()->palette();
            greyed.setColor(QPalette::Disabled, QPalette::WindowText, ui::palette::greyedText);
            cmd->captionLabel()->setPalette(greyed);
            connect(cmd, &ui::PictureCommand::hovered, this, [this](bool overImage) {
                // Each hover over an icon's picture recomposes all eleven captions with the third
                // argument false, where the first captions were made with true.
                if (overImage)
                    Libelles_Icones();
            });
            icons_[i] = cmd;
        }
    }

    // ---- middle band: pictures on the left, region and identity on the right
    for (int i = 0; i < 2; ++i) {
        auto* picture = new QLabel(surface_);
        picture->setObjectName(ui::controlName(QStringLiteral("Image1"), i));
        picture->setPixmap(decoration(i));
        picture->setMouseTracking(true);
        ui::placeTwips(picture, 300 + i * 3450, 2900, 3300, 2850);
    }
    // Identity labels start at x 7500 and are 7500 twips wide; the border added on hover stays
    // until a hover reset removes it.
    const auto identityLabel = [this](const QString& name, int y, double points) {
        auto* l = new ActiveLabel(name, surface_);
        l->setFont(ui::designedFont(ui::palette::arabicTransparent, points, true));
        ui::placeTwips(l, 7500, y, 7500, 600);
        l->onHover = [l] { setBorder(l, true); };
        return l;
    };
    auto* region = identityLabel(QStringLiteral("Label6"), 2900, 12);
    region->onClick = [this] {
        showWindow(QStringLiteral("Form_R"));
        // bascule_1 runs after the modal window closes, so the region caption and the menus are
        // recomposed from the globals as the window left them.
        bascule_1();
    };
    // Hidden until bascule_1 finds Mode_Alger equal to 1.
    region->hide();
    identityLabel(QStringLiteral("Label1_0"), 3800, 12);
    identityLabel(QStringLiteral("Label1_1"), 4600, 12);

    // ---- bottom band: three framed boxes
    const int boxTop = 7400, boxHeight = 2100;
    // Three boxes 4800 twips wide, named Shape2_1, Shape2_2 and Shape2_0 from left to right.
    const struct { int shape; int left; } boxes[] = {{1, 300}, {2, 5400}, {0, 10500}};
    for (const auto& b : boxes) {
        auto* frame = new ui::Shape(ui::controlName(QStringLiteral("Shape2"), b.shape), surface_);
        frame->setBorder(Qt::red, 2);
        ui::placeTwips(frame, b.left, boxTop, 4800, boxHeight);
    }
    const bool infoReady = featureReady(Feature::ArchivesAndInfo);
    const struct { int index; int y; double points; const char* text; } links[] = {
        {0, boxTop + 600, 12, "Quand et comment importer la mise à jour"},
        {1, boxTop - 600, 14.25, "Nos autres logiciels"},
    };
    for (const auto& link : links) {
        // Named Shape2_3 and Shape2_4, which follow the three box frames; each is a hidden
        // highlight that frames its link.
        auto* mark = new ui::Shape(ui::controlName(QStringLiteral("Shape2"), 3 + link.index), surface_,
                                   ui::Shape::Kind::Rectangle);
        mark->setBorder(ui::palette::lightYellow, 1);
        mark->setFill(ui::palette::lightYellow);
        mark->setHoverFrame(true);
        mark->hide();
        ui::placeTwips(mark, 400, link.y - 60, 4600, 820);
        auto* l = new ActiveLabel(ui::controlName(QStringLiteral("Label16"), link.index), surface_);
        l->setText(QString::fromUtf8(link.text));
        l->setWordWrap(true);
        l->setFont(ui::designedFont(ui::palette::comicSans, link.points, true));
        ui::placeTwips(l, 500, link.y, 4400, 700);
        // Both links depend on the ArchivesAndInfo feature and are greyed like the icon captions
        // when it is not ready.
        l->setEnabled(infoReady);
        QPalette greyed = l->palette();
        greyed.setColor(QPalette::Disabled, QPalette::WindowText, ui::palette::greyedText);
        l->setPalette(greyed);
        l->onHover = [mark, l] {
            if (l->isEnabled())
                mark->show();
        };
        const QString window = link.index == 0 ? QStringLiteral("Site") : QStringLiteral("Pub_Tav");
        l->onClick = [this, window, mark] {
            mark->hide();  // the pointer is no longer over the link once its window opens
            // Captions are recomposed only when showWindow reports that it opened the window.
            if (showWindow(window))
                bascule_1();
        };
    }
    const auto boxLabel = [this](const QString& name, int left, int y, double points, const QString& font) {
        auto* l = new ActiveLabel(name, surface_);
        l->setFont(ui::designedFont(font, points, true));
        ui::placeTwips(l, left + 150, y, 4500, 600);
        l->onHover = [l] { setBorder(l, true); };
        return l;
    };
    // The two school-year labels share this action, opening A_S and then recomposing captions.
    const auto schoolYear = [this] {
        showWindow(QStringLiteral("A_S"));
        bascule_1();
    };
    // The fiscal-year labels only point the user to the menu path; they open no window.
    const auto fiscalHint = [] {
        ui::message(QStringLiteral("Menu --> Inventaire Permanent  -  الـجـرد الـدائـم \n"
                                           "Sous menu -----------> Exercice -  الـسـنـة الـمـالـية "), ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("EL TARVEL"));
    };
    boxLabel(QStringLiteral("Label3_2"), 5400, boxTop + 300, 13.5, QStringLiteral("MS Sans Serif"))->onClick = schoolYear;
    boxLabel(QStringLiteral("Label1_2"), 5400, boxTop + 1150, 12, QStringLiteral("Arabic Transparent"))->onClick = schoolYear;
    boxLabel(QStringLiteral("Label3_0"), 10500, boxTop + 300, 13.5, QStringLiteral("MS Sans Serif"))->onClick = fiscalHint;
    boxLabel(QStringLiteral("Label3_1"), 10500, boxTop + 1150, 12, QStringLiteral("Arabic Transparent"))->onClick = fiscalHint;
    // The permanent inventory's name and its fiscal year stand on the frame's ground.
    for (const char* name : {"Label3_0", "Label3_1"}) {
        // Both calls are needed: without the autofill and translucent settings the labels would
        // paint their own ground over the frame.
        label(QString::fromLatin1(name))->setAutoFillBackground(false);
        label(QString::fromLatin1(name))->setAttribute(Qt::WA_TranslucentBackground);
    }

    // ---- invisible: the year closing's work list
    grid1_ = new ui::Grid(QStringLiteral("Grid1"), 3, surface_);
    grid1_->hide();

    // The reset on the window's own surface and on the pictures.
    ui::installHoverReset(surface_, [this] { resetHover(); });
    ui::installHoverReset(background, [this] { resetHover(); });
    for (int i = 0; i < 2; ++i) {
        auto* picture = findChild<QLabel*>(ui::controlName(QStringLiteral("Image1"), i));
        ui::installHoverReset(picture, [this] {
            // Over the pictures only the Label1 borders are cleared.
            for (int k = 0; k < 3; ++k)
                setBorder(label(ui::controlName(QStringLiteral("Label1"), k)), false);
        });
    }
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        surface_->move(qMax(0, (centralWidget()->width() - surface_->width()) / 2), 0);
    // The event is passed on in every case, so resizing still works normally.
    return QMainWindow::eventFilter(watched, event);
}

void Form1::resetHover()
{
    for (int k = 0; k < 3; ++k) {
        setBorder(label(ui::controlName(QStringLiteral("Label1"), k)), false);
        setBorder(label(ui::controlName(QStringLiteral("Label3"), k)), false);
    }
}

bool Form1::load(const StartupHooks& hooks)
{
    // When startup is not Ready, the window stays built but none of the steps below run, and false
    // is returned.
    if (runStartup(hooks) != StartupResult::Ready)
        return false;
    // 10. with the alternative settings the passwords are not changed here
    if (alternativeSettingsMode())
        actions_.value(QStringLiteral("mnu_verr"))->setVisible(false);
    refreshResolutionChecks();
    // 20. and 21.
    bascule_1();
    grid1_->setColumnWidthTwips(0, 950);
    grid1_->setColumnWidthTwips(1, 950);
    for (int c = 0; c < 3; ++c)
        grid1_->setColumnAlignment(c, Qt::AlignCenter);
    return true;
}

void Form1::bascule_1()
{
    using namespace globals;
    // Qt's own texts follow the language only when Langue_Courante equals 1.
    ui::useQtLanguage(Langue_Courante == 1);
    const auto enable = [this](const char* name, bool on) {
        const QString n = QString::fromLatin1(name);
        if (QAction* a = actions_.value(n))
            a->setEnabled(on && entryAvailable(n));
    };
    enable("mnu_4", true);
    enable("mnu_verr", true);
    enable("mnu_param", true);
    const FiscalYearStates s = fiscalYearStates(Dernier_Exercice, Decalage_Exercice);
    // mnu_4 was enabled a few lines above; this call overrides it with the fiscal-year state,
    // because the last call wins.
    enable("mnu_4", s.mnu_4);
    enable("mnu_cloture", s.mnu_cloture);
    enable("mnu_annuleclotore", s.mnu_annuleclotore);
    enable("mnuvoir", s.mnuvoir);

    for (const MenuEntry& e : menuEntries()) {
        QAction* a = actions_.value(QString::fromLatin1(e.name));
        if (!a || a->isSeparator())
            continue;
        const QString caption = menuCaption(e, Langue_Courante, Annee_Exercice);
        // Submenus take their caption as a title and plain actions as text; separators were
        // skipped above.
        if (QMenu* m = menus_.value(QString::fromLatin1(e.name)))
            m->setTitle(caption);
        else
            a->setText(caption);
    }
    for (const char* n : {"Label5_0", "Label5_1", "Label5_2", "Label1_0", "Label1_1", "Label1_2", "Label3_0",
                          "Label3_1", "Label3_2"})
        label(QString::fromLatin1(n))->setText(labelCaption(QString::fromLatin1(n), Langue_Courante));
    QLabel* region = label(QStringLiteral("Label6"));
    // Only Mode_Alger equal to 1 shows the region label; any other value hides it.
    if (Mode_Alger == 1) {
        region->show();
        region->setText(regionCaption(Region_Alger, Langue_Courante));
    } else {
        region->hide();
    }
}

void Form1::Libelles_Icones()
{
    // Dereferences icons_[0] to icons_[10] without a check, so all eleven must have been filled by
    // buildSurface.
    for (int i = 0; i <= 10; ++i)
        icons_[i]->setCaption(iconCaption(i, globals::Langue_Courante, false));
}

void Form1::switchLanguage()
{
    // The two languages are kept as opposite signs, so 1 becomes -1 and back; bascule_1 then tests
    // for 1.
    globals::Langue_Courante = static_cast<int16_t>(-globals::Langue_Courante);
    bascule_1();
    // Icon captions are outside bascule_1, so they are refreshed separately.
    Libelles_Icones();
}

void Form1::refreshResolutionChecks()
{
    // The index from checkedResolution checks R0, R1 or R2; any other value leaves all three
    // unchecked.
    const int checked = checkedResolution();
    for (int i = 0; i < 3; ++i)
        if (QAction* a = actions_.value(QStringLiteral("R%1").arg(i)))
            a->setChecked(i == checked);
}

void Form1::requestQuit()
{
    // The flag ignores any further request, such as another close event, once shut-down has begun.
    if (quitting_)
        return;
    // A refusal returns with quitting_ still false, so a later request asks again.
    if (!confirmShutdown())
        return;
    quitting_ = true;
    shutDown();
}

void Form1::closeEvent(QCloseEvent* event)
{
    // The program ends inside the shut-down; a refusal keeps the window and everything open.
    event->ignore();
    requestQuit();
}

}  // namespace shell
