/*
 * Builds and drives the library program's main window: the white picture area with its band of
 * five picture commands, the left picture, the letterhead labels and the banner, then the menu
 * bar. Every menu and entry is created with an empty text and kept by object name in menus_ and
 * actions_, so that bascule_1 can fill texts, hints and layout direction from kMenus and kIcons
 * for globals::Langue_Courante (1 Arabic, -1 French). Windows built elsewhere are reached by name
 * through a registry of show callbacks filled by registerWindow; ouvre calls them, and the
 * constructor disables any icon or entry whose name is not registered yet, so registration must
 * come first. An event filter keeps the banner at the window's foot, frames pictures under the
 * pointer and opens windows on clicks, and closing waits for Fin_De_Travail.
 */
#include "library/shell/main_window.h"

#include "common/state/globals.h"
#include "common/texts/messages.h"
#include "common/texts/text_format.h"
#include "library/base/library_db.h"
#include "library/shell/archive_window.h"
#include "library/lists/classes.h"
#include "library/lists/class_init.h"
#include "library/shell/guide.h"
#include "library/shell/handover.h"
#include "library/lists/list_editor.h"
#include "library/loans/loan_conditions.h"
#include "library/shell/repair_window.h"
#include "library/shell/startup.h"
#include "platform/os/os.h"
#include "platform/ui/ui.h"

#include <algorithm>

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPainter>

#include <algorithm>

namespace lib {

namespace {

// A function-local static, so the registry is built on first use and registerWindow can run before
// anything else in this file is initialised.
QHash<QString, std::function<void()>>& registry()
{
    static QHash<QString, std::function<void()>> r;
    return r;
}

// One row per menu or entry: its object name and its French and Arabic texts. bascule_1 looks the
// name up in actions_ first, then in menus_.
struct MenuText {
    const char* name;
    const char* fr;
    const char* ar;
};

// "MMM" has no row here, so the "&?" title given in the constructor stays in both languages;
// "mnu_change_mdp" gets its text although its entry is hidden.
const MenuText kMenus[] = {
    {"mnu_0", "&Fichiers", "ملـفـات"},
    {"MNU_Classes", "Classes", "الأقــسام"},
    {"mnu_param", "&Paramétrages", "خـيـارات"},
    {"mnu_cond_pret", "Conditions de &Prêt", "شروط الإعار"},
    {"mnu_auteurs", "&Auteurs", "الـمـؤلـفـون"},
    {"mnu_themes", "&Thèmes", "الأنـــواع"},
    {"mnu_editeurs", "&Editeurs", "الـنـاشـرون"},
    {"mnu_collections", "&Collections", "الـمجموعات"},
    {"Init_Cl", "Réinitialiser les classes", "تجديد قائمة الأقسام"},
    {"Arch_1", "Archiver la base", "حـفـظ الـقاعـدة"},
    {"Arch_2", "Importer une base", "اسـتـرجـاع الـقاعـدة"},
    {"mnu_change_mdp", " &Changement du mot de passe", " تغيير كلمة السر"},
    {"mnu_mecano", "Réparer la base", "تصليح القاعدة"},
    {"mnu_5", "&Quitter", "مـغادرة"},
    {"mnu_gest_biblio", "Mouvements", "الـحـركـة"},
    {"mnu_livres", "&Livres", "الـكـتـب"},
    {"mnu_abonnes", "&Abonnés", "الـمـنـخرطـون"},
    {"mnu_reintegr", "Réintégrer des abonnés", "إسـتـرجـاع  مـنـخـرطـيـن"},
    {"mnu_editions_biblio", "Editions", "طباعة"},
    {"mnu_rpp", "Rapport d'activité", "نـسـبـة الـمـقـروئـية"},
    {"R_Mens", "Rapport Mensuel", "الـتـقـريــر الـشـهـري"},
    {"Mnu_retard_jour", "&Retard du jour", "التأخر"},
    {"mnu_EL_li", "Abonnés ayant emprunté le même livre", "بطاقة مقروئية الكتاب"},
    {"mnu_li_el", "Etat des emprunts d'un abonné", "بطاقة مقروئية المنخرط"},
    {"Mnu_HLP", "Guide ", "مـساعـدة"},
    {"MNU_APRPOS", "&A Propos", "حــول المـنـجز"},
    {"Numque", "Statistiques générales", "إحـصـائيات عـامـة"},
};

// index is both the slot in icons_ and the number in the control's name; the command is placed at
// bigLeft with width bigWidth; tipF and tipA are the hint texts for each language.
struct Icon {
    int index;
    int left, top, width, height;
    int bigLeft, bigWidth;
    const char* role;
    const char* tipF;
    const char* tipA;
};

// Rows follow the band from left to right, not the index order, so icons_[1] is the language
// switch, icons_[0] classes, icons_[3] subscribers, icons_[4] books and icons_[2] quit.
const Icon kIcons[5] = {
    {1, 1440, 360, 495, 375, 1320, 735, "langue", " Arabe/Latin ", " عربية/فرنسية  "},
    {0, 4080, 360, 495, 375, 3960, 735, "dossier", " Classes ", " الأقــسام "},
    {3, 7080, 360, 615, 495, 6960, 855, "abonne", " Abonnés ", " الـمنـخرطون "},
    {4, 10320, 360, 495, 495, 10200, 735, "livre", " Livres ", " الـكتـب "},
    {2, 13440, 360, 615, 375, 13320, 855, "quitter", " Quitter ", " مـغادرة "},
};

// The height of the picture under the menu bar, as the window has it in French.
int pictureHeight() { return ui::px(11415) - 40; }

// The menu bar's height with its French titles: Arabic letters make the bar a few pixels taller,
// which the picture gives up so that the window keeps its height (and fits a 1024 x 768 screen
// in both languages).
int latinBarHeight(const QFont& font)
{
    // A throwaway bar carrying the four French titles in the real bar's font, so its height can be
    // measured without touching the window's own bar.
    QMenuBar probe;
    probe.setFont(font);
    for (const char* title : {"&Fichiers", "Mouvements", "Editions", "&?"})
        probe.addMenu(QString::fromUtf8(title));
    return probe.sizeHint().height();
}

// The banner drawn here when no banner file is delivered beside the program.
QPixmap drawnBanner(const QSize& size)
{
    // The pixmap starts uninitialised; fillRect covers all of it before any text is drawn.
    QPixmap pm(size);
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0, ui::palette::darkRed);
    g.setColorAt(1, QColor(220, 120, 40));
    QPainter p(&pm);
    p.fillRect(pm.rect(), g);
    p.setPen(Qt::white);
    p.setFont(ui::designedFont(ui::palette::sansSerif, 28, true));
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("EL SORVANE  -  مكتبة"));
    return pm;
}

}  // namespace

void registerWindow(const QString& name, std::function<void()> show)
{
    // An empty callback removes the name; registering a name again replaces the earlier callback.
    if (show)
        registry().insert(name, std::move(show));
    else
        registry().remove(name);
}

Form1::Form1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(captionPrincipale());
    // With CustomizeWindowHint only the title bar is asked for, so the frame offers no close
    // button and closing goes through the quit icon or menu entry, both of which end in
    // closeEvent.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(ui::palette::smallFont(true));

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Image2"));
    central->setAutoFillBackground(true);
    QPalette pal = central->palette();
    pal.setColor(QPalette::Window, Qt::white);
    central->setPalette(pal);
    setCentralWidget(central);
    // This is the French height; bascule_1 lowers the minimum height by whatever extra the Arabic
    // bar needs.
    central->setMinimumSize(ui::px(15375), pictureHeight());

    auto* band = new ui::Shape(QStringLiteral("Shape2_2"), central);
    band->setBorder(Qt::red, 2);
    ui::placeTwips(band, 120, 120, 15135, 1455);
    // The windows opened over the band leave its pictures whole.
    ui::setCommandBand(central, band->geometry());

    hint_ = new ui::HintLabel(QStringLiteral("Label3"), central);
    // Every picture command gets the same top of 240 and height of 735; only its left and width
    // come from the table.
    for (int i = 0; i < 5; ++i) {
        const Icon& ic = kIcons[i];
        icons_[ic.index] = ui::pictureCommand(
            central, ui::controlName(QStringLiteral("Image5"), ic.index), QString::fromLatin1(ic.role), ic.bigLeft, 240,
            {}, {.width = ic.bigWidth, .height = 735, .pictureSize = 48, .mark = ui::PictureCommand::Mark::Enlarge});
    }
    icons_[1]->setAction([this] { basculeLangue(); });
    icons_[0]->setAction([this] { F_Classe w(this); w.showModal(); });
    icons_[3]->setAction([this] { ouvre(QStringLiteral("J_abon")); });
    icons_[4]->setAction([this] { ouvre(QStringLiteral("J_livres")); });
    icons_[2]->setAction([this] { close(); });
    // Checked once, here: a window registered after construction leaves its icon disabled.
    icons_[3]->setEnabled(registry().contains(QStringLiteral("J_abon")));
    icons_[4]->setEnabled(registry().contains(QStringLiteral("J_livres")));

    left_ = new QLabel(central);
    left_->setObjectName(QStringLiteral("Image1_1"));
    left_->setPixmap(ui::picture(QStringLiteral("bibliotheque"), 256));
    left_->setAlignment(Qt::AlignCenter);
    ui::placeTwips(left_, 120, 1680, 5295, 6375);
    // The frame covers exactly the left picture's rectangle, so showing it draws a border round
    // the picture.
    frames_[1] = new ui::Shape(QStringLiteral("Shape2_1"), central);
    frames_[1]->setBorder(Qt::red, 2);
    frames_[1]->setHoverFrame(true);
    ui::placeTwips(frames_[1], 120, 1680, 5295, 6375);

    // The region, the establishment and the school year, large, dark red and centred.
    const ui::LabelLook letterLook{.font = ui::palette::arabicFont(ui::palette::points::largest),
                                   .fore = ui::palette::darkRed,
                                   .align = Qt::AlignCenter};
    // All four labels start empty; bascule_1 fills them from the globals.
    label6_ = ui::label(central, QStringLiteral("Label6"), QString(), 7200, 2760, 7215, 495, letterLook);
    labels_[0] = ui::label(central, QStringLiteral("Label1_0"), QString(), 7200, 3360, 7215, 375, letterLook);
    labels_[1] = ui::label(central, QStringLiteral("Label1_1"), QString(), 7200, 3960, 7215, 375, letterLook);
    labels_[2] = ui::label(central, QStringLiteral("Label1_2"), QString(), 8400, 4560, 4815, 375, letterLook);

    banner_ = new QLabel(central);
    banner_->setObjectName(QStringLiteral("Image1_0"));
    banner_->setScaledContents(true);
    ui::placeTwips(banner_, 240, 8280, 14895, 2415);
    // Drawn at the size placeTwips has just given the label; setScaledContents lets a banner file
    // loaded later stretch to that size.
    banner_->setPixmap(drawnBanner(banner_->size()));
    // Inert until the general numbers exist (ouvre() finds nothing registered).
    frames_[0] = new ui::Shape(QStringLiteral("Shape2_0"), central);
    frames_[0]->setBorder(Qt::red, 2);
    frames_[0]->setHoverFrame(true);
    ui::placeTwips(frames_[0], 120, 8280, 15135, 2415);
    // The two frames stand round their pictures when the window is first shown, until the
    // pointer first moves over the background; the pointer over a picture frames it again.
    frames_[0]->show();
    frames_[1]->show();
    for (QLabel* picture : {left_, banner_}) {
        picture->setMouseTracking(true);
        picture->installEventFilter(this);
    }
    // The central widget's own events are filtered for Resize, which repositions the banner.
    central->installEventFilter(this);
    label6_->setMouseTracking(true);
    label6_->installEventFilter(this);
    ui::installHoverReset(central);

    // Menus.
    auto* bar = menuBar();
    // Creates a menu with an empty title, inside `in` when given, otherwise on the bar, and
    // records it by name for bascule_1.
    auto mk = [this, bar](const char* name, QMenu* in = nullptr) {
        QMenu* m = in ? in->addMenu(QString()) : bar->addMenu(QString());
        m->setObjectName(QString::fromLatin1(name));
        menus_.insert(QString::fromLatin1(name), m);
        return m;
    };
    QMenu* fichiers = mk("mnu_0");
    addEntry(fichiers, QStringLiteral("MNU_Classes"), [this] { F_Classe w(this); w.showModal(); });
    QMenu* param = mk("mnu_param", fichiers);
    addEntry(param, QStringLiteral("mnu_cond_pret"), [this] { F_Cond_Pret w(this); w.showModal(); });
    param->addSeparator();
    addEntry(param, QStringLiteral("mnu_auteurs"), [this] { F_2_Genre(3); });
    addEntry(param, QStringLiteral("mnu_themes"), [this] { F_2_Genre(2); });
    addEntry(param, QStringLiteral("mnu_editeurs"), [this] { F_2_Genre(0); });
    addEntry(param, QStringLiteral("mnu_collections"), [this] { F_2_Genre(1); });
    addEntry(param, QStringLiteral("Init_Cl"), [this] { initClasses(); });
    fichiers->addSeparator();
    addEntry(fichiers, QStringLiteral("Arch_1"), [this] { archive(0); });
    addEntry(fichiers, QStringLiteral("Arch_2"), [this] { archive(1); });
    // Created without a handler and hidden; it still takes its text from kMenus.
    addEntry(fichiers, QStringLiteral("mnu_change_mdp"), {})->setVisible(false);
    addEntry(fichiers, QStringLiteral("mnu_mecano"), [this] { Mecano2 w(this); w.showModal(); });
    fichiers->addSeparator();
    addEntry(fichiers, QStringLiteral("mnu_5"), [this] { close(); });
    QMenu* gestion = mk("mnu_gest_biblio");
    addEntry(gestion, QStringLiteral("mnu_livres"), [this] { ouvre(QStringLiteral("J_livres")); });
    addEntry(gestion, QStringLiteral("mnu_abonnes"), [this] { ouvre(QStringLiteral("J_abon")); });
    addEntry(gestion, QStringLiteral("mnu_reintegr"), [this] { reintegrer(); });
    QMenu* editions = mk("mnu_editions_biblio");
    addEntry(editions, QStringLiteral("mnu_rpp"), [this] { ouvre(QStringLiteral("F_Rapp")); });
    addEntry(editions, QStringLiteral("R_Mens"), [this] { ouvre(QStringLiteral("F_Rapp2")); });
    editions->addSeparator();
    addEntry(editions, QStringLiteral("Mnu_retard_jour"), [this] { ouvre(QStringLiteral("retard")); });
    addEntry(editions, QStringLiteral("mnu_EL_li"), [this] { ouvre(QStringLiteral("statis")); });
    addEntry(editions, QStringLiteral("mnu_li_el"), [this] { ouvre(QStringLiteral("statis1")); });
    // Its name is not in kMenus, so the title set next is never overwritten.
    QMenu* aide = mk("MMM");
    aide->setTitle(QStringLiteral("&?"));
    addEntry(aide, QStringLiteral("Mnu_HLP"), [this] { Guide w(this); w.showModal(); });
    addEntry(aide, QStringLiteral("MNU_APRPOS"), [this] { Auteur w(this); w.showModal(); });
    addEntry(aide, QStringLiteral("Numque"), [this] { ouvre(QStringLiteral("Fnombres")); });
    // Entries whose window is built by a later part of the program stay inert until then.
    const QHash<QString, QString> stubs = {
        {"mnu_livres", "J_livres"}, {"mnu_abonnes", "J_abon"}, {"mnu_reintegr", "Reintegr"},
        {"mnu_rpp", "F_Rapp"},      {"R_Mens", "F_Rapp2"},     {"Mnu_retard_jour", "retard"},
        {"mnu_EL_li", "statis"},    {"mnu_li_el", "statis1"},  {"Numque", "Fnombres"}};
    // Every key here is added above, so actions_.value never yields null; as with the icons, the
    // state is fixed at construction.
    for (auto it = stubs.begin(); it != stubs.end(); ++it)
        actions_.value(it.key())->setEnabled(registry().contains(it.value()));
    // Every text was left empty above; this first call fills them all in the current language.
    bascule_1();
}

// The callback is copied into the connection; an empty one leaves an entry that does nothing when
// triggered, though it is still recorded by name.
QAction* Form1::addEntry(QMenu* menu, const QString& name, std::function<void()> run)
{
    QAction* a = menu->addAction(QString());
    a->setObjectName(name);
    if (run)
        connect(a, &QAction::triggered, this, [run] { run(); });
    actions_.insert(name, a);
    return a;
}

// Only Label6 and the three letterhead labels can be found; any other name gives nullptr.
QLabel* Form1::label(const QString& name) const
{
    if (name == QLatin1String("Label6"))
        return label6_;
    for (QLabel* l : labels_)
        if (l->objectName() == name)
            return l;
    return nullptr;
}

void Form1::bascule_1()
{
    // Only 1 and -1 change texts; any other value leaves them as they are (empty on the first
    // call), and only Label6's visibility is updated below.
    const int16_t langue = globals::Langue_Courante;
    if (langue == 1 || langue == -1) {
        const bool arabe = langue == 1;
        labels_[0]->setText((arabe ? globals::Nom_Etab_A : globals::Nom_Etab_F).trimmed());
        labels_[1]->setText((arabe ? globals::Ligne2_Etab_A : globals::Ligne2_Etab_F).trimmed());
        const int y = globals::Annee_Scolaire;
        // Arabic reads right to left, so the two years are joined in reverse: y+1, slash, y, where
        // French gives y, slash, y+1.
        labels_[2]->setText(arabe ? textfmt::str(y + 1) + QLatin1Char('/') + textfmt::str(y)
                                  : textfmt::str(y) + QLatin1Char('/') + textfmt::str(y + 1));
        // The banner is replaced only by an existing file that loads; otherwise the drawn banner
        // or the other language's file stays.
        const QString file = os::join(os::programFolder(), arabe ? QStringLiteral("\\SRVNE_A.BMP")
                                                                 : QStringLiteral("\\SRVNE_F.BMP"));
        if (os::fileExists(file)) {
            QPixmap pm(file);
            if (!pm.isNull())
                banner_->setPixmap(pm);
        }
        // A name found among the entries sets an entry's text; otherwise it titles a menu. Names
        // in neither map are skipped.
        for (const MenuText& m : kMenus) {
            const QString name = QString::fromLatin1(m.name);
            const QString text = arabe ? QString::fromUtf8(m.ar) : QString::fromUtf8(m.fr);
            if (QAction* a = actions_.value(name))
                a->setText(text);
            else if (QMenu* menu = menus_.value(name))
                menu->setTitle(text);
        }
        // Each menu opens as a window of its own and does not follow the bar: it is told too.
        const Qt::LayoutDirection direction = arabe ? Qt::RightToLeft : Qt::LeftToRight;
        menuBar()->setLayoutDirection(direction);
        for (QMenu* menu : std::as_const(menus_))
            ui::setMenuDirection(menu, direction);
        // Example: an Arabic bar of 26 pixels against a Latin probe of 22 gives taller = 4, and
        // the picture's minimum height drops by 4; in French the difference is 0 or clamped to 0.
        const int taller = std::max(0, menuBar()->sizeHint().height() - latinBarHeight(menuBar()->font()));
        centralWidget()->setMinimumHeight(pictureHeight() - taller);
        ui::useQtLanguage(arabe);
        for (const Icon& ic : kIcons)
            icons_[ic.index]->setHint(hint_, arabe ? QString::fromUtf8(ic.tipA)
                                                   : QString::fromUtf8(ic.tipF));
    }
    // Independent of the language branch: Label6 is shown and filled only in this mode, and hidden
    // otherwise.
    if (globals::Mode_Alger == 1) {
        label6_->show();
        Affiche_Direction_Alger();
    } else {
        label6_->hide();
    }
}

void Form1::Affiche_Direction_Alger()
{
    // The value indexes three-entry arrays as region - 1, so it must lie between 1 and 3; 2, for
    // example, selects the second entry of each array.
    const int region = regionShown(globals::Region_Alger);
    if (globals::Langue_Courante == 1) {
        static const char* const ar[3] = {"لـشـرق ولايــة الـجـزائـر", "لـغـرب ولايــة الـجـزائـر",
                                          "لـوسـط ولايــة الـجـزائـر"};
        label6_->setText(QStringLiteral(" مـديـريـة  الـتـربـية  ") + QString::fromUtf8(ar[region - 1]));
    } else {
        static const char* const fr[3] = {"Est", "Ouest", "Centre"};
        label6_->setText(QStringLiteral(" Direction de l'éducation d'Alger ") +
                         QString::fromLatin1(fr[region - 1]));
    }
}

void Form1::basculeLangue()
{
    // Negation swaps 1 and -1; a value of 0 would stay 0, and bascule_1 would leave the texts
    // unchanged.
    globals::Langue_Courante = static_cast<int16_t>(-globals::Langue_Courante);
    bascule_1();
}

void Form1::ouvre(const QString& window)
{
    // QHash::value gives an empty std::function for a missing name, which tests false, so an
    // unregistered window is silently not opened.
    if (auto show = registry().value(window))
        show();
}

void Form1::F_2_Genre(int genre)
{
    // The genre reaches the dialog only through this shared global, so it must be set before F_2
    // is built.
    globals::Mode_Dialogue = static_cast<int16_t>(genre);
    F_2 w(this);
    w.showModal();
}

void Form1::archive(int mode)
{
    globals::Mode_Dialogue = static_cast<int16_t>(mode);
    F_Arch2 w(this);
    w.showModal();
}

void Form1::initClasses()
{
    F_Init w(this);
    w.showModal();
}

void Form1::reintegrer()
{
    // A database error while counting struck-off subscribers is shown, and the window is not
    // opened.
    try {
        if (!abonnesRadies()) {
            ui::message(QStringLiteral("Aucun abonné radié"), ui::Buttons::Ok, ui::Icon::Critical,
                        QStringLiteral("Attention"));
            return;
        }
    } catch (const db::Error& e) {
        common::showEngineError(e, {.title = QStringLiteral("EL SORVANE")});
        return;
    }
    ouvre(QStringLiteral("Reintegr"));
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    // The banner and its frame keep their margin at the foot of the window, whatever room a
    // taller menu bar (Arabic titles) or window frame leaves: they rise into the gap over them
    // rather than lose their foot.
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        // The banner's current height is used, so moves on earlier resizes do not change it.
        const QRect designed = banner_->geometry();
        const int highest = left_->geometry().bottom() + 2;
        // Example: when height - px(120) - banner height is below px(8280), the banner rises by
        // the difference; it never goes above two pixels under the left picture, and never lower
        // than its designed top.
        const int top = std::max(highest, std::min(ui::px(8280), centralWidget()->height() - ui::px(120) - designed.height()));
        banner_->move(banner_->x(), top);
        frames_[0]->move(frames_[0]->x(), top);
    }
    // The pointer over Label6 gives it a border for the rest of the run.
    if (watched == label6_ && event->type() == QEvent::MouseMove) {
        // Consumed so the event goes no further; the border stays because nothing here removes it.
        label6_->setFrameStyle(QFrame::Box | QFrame::Plain);
        return true;
    }
    // The left picture owns frames_[1], the banner frames_[0].
    const bool left = watched == left_;
    if (left || watched == banner_) {
        if (event->type() == QEvent::MouseMove) {
            // Taken here: the background under the picture would take the frame off again.
            frames_[left ? 1 : 0]->show();
            return true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            if (left) {
                Auteur w(this);
                w.showModal();
            } else {
                // Does nothing until "Fnombres" is registered.
                ouvre(QStringLiteral("Fnombres"));
            }
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::closeEvent(QCloseEvent* e)
{
    // When Fin_De_Travail refuses, the close is ignored and the window stays open.
    if (!Fin_De_Travail()) {
        e->ignore();
        return;
    }
    e->accept();
}

}  // namespace lib
