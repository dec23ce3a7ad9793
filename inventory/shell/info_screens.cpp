/*
 * Builds the program's three information windows and the texts behind them. Site shows the seven
 * update steps in French or Arabic, can switch the program-wide language and redraw itself, prints
 * both versions one after the other, and closes on a click. Pub_Tav is a slideshow of drawn pages,
 * one visible at a time, whose navigation icons show or hide according to the current page.
 * Apropos shows the program's name, revision and data folder, and closes on a click. The step
 * texts are built by plain functions, so the same lines feed both the screen and the printer.
 */
#include "inventory/shell/info_screens.h"

#include "common/texts/entry.h"
#include "common/state/globals.h"
#include "platform/os/os.h"
#include "platform/ui/ui.h"

#include <QDir>
#include <QEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>

namespace shell {

namespace {

const QString kArabicTitle = QStringLiteral("    طـريـقـة  تـتبـيـث  الـمـسـتـجـدات    ");
const QString kFrenchTitle = QStringLiteral("   Procédure d'importation de la mise à jour");
// This is the designed height of the Site window; compose never makes the window shorter than
// this.
constexpr int kSiteHeight = 4125;  // twips, as designed

// The pages of Pub_Tav present the two programs of this set and what each does.
struct PubPage {
    const char* title;
    const char* french;
    const char* arabic;
};
// Entries are indexed by page number minus one, with pages counted from 1.
const PubPage kPubPages[Pub_Tav::kPages] = {
    {"EL TARVEL", "L'inventaire de l'établissement : ses biens, leurs affectations et leur réforme",
     "جرد ممتلكات المؤسسة و تخصيصها و إصلاحها"},
    {"EL TARVEL", "Le registre d'inventaire et ses impressions, en français et en arabe",
     "سجل الجرد و طباعته بالعربية و الفرنسية"},
    {"EL TARVEL", "L'inventaire permanent : les entrées et les sorties de chaque exercice",
     "الجرد الدائم : المداخيل و المخارج لكل سنة مالية"},
    {"EL TARVEL", "Les fournisseurs, les bons de commande et les factures",
     "الموردون و سندات الطلب و الفواتير"},
    {"EL SORVANE", "La bibliothèque de l'établissement : ses livres, ses auteurs et ses thèmes",
     "مكتبة المؤسسة : الكتب و المؤلفون و الأنواع"},
    {"EL SORVANE", "Les abonnés par classe, les prêts et les retours", "المنخرطون حسب الأقسام و الإعارة و الإرجاع"},
    {"EL SORVANE", "Les retards du jour, le rapport mensuel et le rapport d'activité",
     "التأخر و التقرير الشهري و نسبة المقروئية"},
    {"EL TARVEL  -  EL SORVANE",
     "Les deux programmes partagent l'établissement et l'année scolaire ; leurs données restent dans le dossier du programme",
     "البرنامجان يتقاسمان المؤسسة و السنة الدراسية و تبقى معطياتهما في مجلد البرنامج"},
};

// A page of Pub_Tav: a drawn picture presenting one program.
QPixmap pagePicture(int page, const QSize& size)
{
    // There is one ground colour per page, indexed by page minus one, so page must lie in
    // 1..kPages.
    static const QColor grounds[Pub_Tav::kPages] = {
        QColor(30, 90, 160), QColor(40, 130, 80), QColor(150, 60, 40), QColor(110, 60, 140),
        QColor(20, 120, 130), QColor(160, 110, 20), QColor(70, 70, 90), QColor(130, 30, 70)};
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    QLinearGradient g(0, 0, size.width(), size.height());
    // The gradient runs from a lighter shade of the page's colour at the top-left to the colour
    // itself at the bottom-right.
    g.setColorAt(0, grounds[page - 1].lighter(150));
    g.setColorAt(1, grounds[page - 1]);
    p.fillRect(pixmap.rect(), g);
    p.setPen(QPen(Qt::white, 3));
    p.drawRoundedRect(pixmap.rect().adjusted(20, 20, -20, -20), 18, 18);
    p.setPen(Qt::white);
    QFont big = ui::designedFont(ui::palette::sansSerif, 24, true);
    p.setFont(big);
    const PubPage& text = kPubPages[page - 1];
    // The title takes the top half of the picture. The French and Arabic texts follow in two boxes
    // of about half a third of the height each, starting at the first third.
    p.drawText(pixmap.rect().adjusted(0, 0, 0, -size.height() / 2), Qt::AlignCenter, QString::fromUtf8(text.title));
    p.setFont(ui::palette::largeFont());
    const int third = size.height() / 3;
    p.drawText(QRect(40, third + 10, size.width() - 80, third / 2 + 20), Qt::AlignCenter | Qt::TextWordWrap,
               QString::fromUtf8(text.french));
    // Right-to-left direction is set only for the Arabic text, which is drawn last.
    p.setLayoutDirection(Qt::RightToLeft);
    p.drawText(QRect(40, third + third / 2 + 40, size.width() - 80, third / 2 + 20),
               Qt::AlignCenter | Qt::TextWordWrap, QString::fromUtf8(text.arabic));
    return pixmap;
}

}  // namespace

// ---------------------------------------------------------------- Site, plain text

QString siteAddress() { return QStringLiteral("www.example.org"); }

// This is the program folder with native separators, as shown to the user in step 5 and in
// Apropos.
QString siteFolder() { return QDir::toNativeSeparators(QDir(os::programFolder()).absolutePath()); }

QString siteTitle(bool arabic) { return arabic ? kArabicTitle : kFrenchTitle; }

QString siteFrenchLine(int step)
{
    switch (step) {
    case 1: return QStringLiteral("1)  Etablir la connexion sur le site '") + siteAddress() + QStringLiteral("'");
    case 2: return QStringLiteral(" 2)  Cliquer sur 'Mise à jour' puis sur 'EL_TARVEL'");
    // Step 3 quotes the revision date so the user can compare it with the update's own.
    case 3: return QStringLiteral("3)  S'assurer que cette mise à jour est postérieure au ") + globals::Date_Revision;
    case 4: return QStringLiteral(" 4)  Choisir 'Enregistrer' pour télécharger le fichier 'maj_trvl.exe'");
    case 5: return QStringLiteral(" 5)  Placer le fichier 'maj_trvl.exe' dans le dossier ") + siteFolder();
    case 6: return QStringLiteral(" 6)  Exécuter ce fichier (double clic) pour le décompresser automatiquement");
    case 7: return QStringLiteral(" 7)  Répondre 'OUI pour tous' à la demande d'écrasement");
    }
    // A step outside 1..7 gives an empty line.
    return {};
}

QString siteArabicLine(int step)
{
    switch (step) {
    case 1: return siteAddress() + QStringLiteral("  إنـتـقـال  إلى  الـمـوقـع  ");
    case 2: return QStringLiteral("EL_TARVEL  ثـم   Mise à jour إخـتـيـار   ");
    case 3:
        // The Arabic step 3 shows the revision date passed through common::Inverse_Date.
        return common::Inverse_Date(globals::Date_Revision) +
               QStringLiteral("    الـتأكـد بـأن تـاريـخ الـتـحـديث أقـرب مـن  ");
    case 4: return QStringLiteral("maj_trvl.exe   لإسـتـيـراد  الـمـلـف   télécharger   الـضـغـط  عـلى   ");
    case 5: return siteFolder() + QStringLiteral("    وضـع  هـذا  الـمـلـف  في  الـمـوقـع    ");
    case 6: return QStringLiteral("تـشـغـيـلـه  هـناك  لـنـشـره  و  فـتـح  الـمـلـفـات  الـجـدد    ");
    case 7: return QStringLiteral("OUI pour tous   قـبـول  الإسـتـبـدال  باخـتـيار   ");
    }
    return {};
}

QString siteText(bool arabic)
{
    // The Arabic text opens with a blank line, and steps are separated by an empty line, with none
    // after step 7.
    QString text = arabic ? QStringLiteral(" \n") : QString();
    for (int step = 1; step <= 7; ++step) {
        // Trailing blanks of an Arabic line would sit inside the line once laid out and push
        // its first letters past the right edge.
        text += arabic ? QString(siteArabicLine(step)).remove(QRegularExpression(QStringLiteral("\\s+$")))
                       : siteFrenchLine(step);
        if (step < 7) text += QStringLiteral("\n\n");
    }
    return text;
}

QStringList sitePrintLines()
{
    // The printout has three blanks, then the Arabic title between two rules of 51 hyphens with a
    // note between them, then the numbered Arabic steps and two blanks. The French title follows
    // over a 56-hyphen rule, then the French steps. That makes 7 + 14 + 2 + 3 + 13 = 39 lines.
    const QString hyphens51(51, QLatin1Char('-'));
    QStringList lines{QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), kArabicTitle, hyphens51,
                      QStringLiteral("    (Mise à jour : EL TARVEL)"), hyphens51};
    for (int step = 1; step <= 7; ++step) {
        // The Arabic lines carry no number of their own, so one is prefixed here, and each is
        // followed by a blank line.
        lines << QStringLiteral("      ") + QString::number(step) + QStringLiteral(")  ") + siteArabicLine(step);
        lines << QStringLiteral(" ");
    }
    lines << QStringLiteral(" ") << QStringLiteral(" ");
    lines << kFrenchTitle << QStringLiteral("   ") + QString(56, QLatin1Char('-')) << QStringLiteral(" ");
    for (int step = 1; step <= 7; ++step) {
        QString line = siteFrenchLine(step);
        while (line.startsWith(QLatin1Char(' '))) line.remove(0, 1);
        lines << QStringLiteral("     ") + line;
        if (step < 7) lines << QStringLiteral(" ");
    }
    return lines;
}

// ---------------------------------------------------------------- Site

Site::Site(QWidget* parent) : ui::Window(parent, true)
{
    setObjectName(QStringLiteral("Site"));
    const int W = 8295, H = kSiteHeight;
    setSizeTwips(W, H);
    auto* panel = new ui::Panel3D(QStringLiteral("SSPanel1"), this);
    ui::placeTwips(panel, 0, 0, W, H);
    // Both the panel and the text send their mouse releases to eventFilter, which closes the
    // window.
    panel->installEventFilter(this);
    ui::installHoverReset(panel);

    text_ = ui::label(panel, QStringLiteral("Label1"), QString(), 90, 90, W - 990, H - 180,
                      {.align = Qt::AlignLeft | Qt::AlignTop});
    text_->setWordWrap(true);
    text_->setAutoFillBackground(true);
    ui::setColors(text_, ui::palette::darkRed, Qt::white);
    text_->setMargin(6);
    text_->installEventFilter(this);

    ui::pictureCommand(panel, ui::controlName(QStringLiteral("Image1"), 0), QStringLiteral("langue"), W - 840, 240,
                       [this] { switchLanguage(); });
    ui::pictureCommand(panel, ui::controlName(QStringLiteral("Image1"), 1), QStringLiteral("imprimer"), W - 840, 1020,
                       [this] { print(); });
    // compose also settles the window's height, so it runs only once the text label exists.
    compose();
}

void Site::compose()
{
    const bool arabic = globals::Langue_Courante == 1;
    setWindowTitle(siteTitle(arabic));
    text_->setText(siteText(arabic));
    // The Arabic lines are stored with their Latin part first, to read from the right edge.
    text_->setAlignment((arabic ? Qt::AlignRight | Qt::AlignAbsolute : Qt::AlignLeft) | Qt::AlignTop);
    // The designed font in both languages; where the installed font's letters (Arabic ones are
    // taller) need more room than the designed box, the window grows downwards to hold the
    // seven steps.
    const QFont font = ui::designedFont(ui::palette::sansSerif, 9.75, true);
    text_->setFont(font);
    // The text is measured at the label's inner width, less its margin and frame on each side,
    // with an unbounded height.
    const int margin = text_->margin() + text_->frameWidth();
    const QRect need = QFontMetrics(font).boundingRect(QRect(0, 0, text_->width() - 2 * margin, 100000),
                                                       Qt::TextWordWrap | int(text_->alignment()), text_->text());
    // The label never shrinks below its designed height of kSiteHeight - 180 = 3945 twips. It
    // grows to fit the measured text plus margins and 8 pixels.
    const int labelHeight = std::max(ui::px(kSiteHeight - 180), need.height() + 2 * margin + 8);
    text_->resize(text_->width(), labelHeight);
    // The window is 180 twips taller than the label, matching the 90-twip gap above and below it,
    // and the panel and fixed height follow.
    const int height = labelHeight + ui::px(180);
    if (QWidget* panel = findChild<QWidget*>(QStringLiteral("SSPanel1")))
        panel->resize(panel->width(), height);
    setFixedHeight(height);
}

void Site::switchLanguage()
{
    // The global language flips between 1 and -1, so the rest of the program sees the change too;
    // the text and height are then recomposed.
    globals::Langue_Courante = globals::Langue_Courante == 1 ? -1 : 1;
    compose();
}

void Site::print()
{
    // The start-up lets the program run without a printer: say so rather than fail.
    const QString name = os::defaultPrinter();
    if (name.isEmpty()) {
        ui::message(QStringLiteral("Aucune imprimante installée"), ui::Buttons::Ok, ui::Icon::Critical,
                    QStringLiteral("ATTENTION"));
        return;
    }
    QPrinter printer;
    printer.setPrinterName(name);
    QPainter painter;
    // If the printer is invalid or painting cannot begin, the failure is reported with the
    // printer's name and nothing is printed.
    if (!printer.isValid() || !painter.begin(&printer)) {
        ui::message(QStringLiteral("Impression impossible sur l'imprimante ") + name, ui::Buttons::Ok,
                    ui::Icon::Critical, QStringLiteral("ATTENTION"));
        return;
    }
    QFont font = ui::designedFont(ui::palette::sansSerif, 14);
    painter.setFont(font);
    // Metrics are taken on the printer's device, so line heights are in its pixels, the same units
    // as the page rectangle.
    const QFontMetrics metrics(font, &printer);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    int y = 0;
    for (const QString& line : sitePrintLines()) {
        // A new page starts when the next line would pass the bottom of the printable area.
        if (y + metrics.height() > page.height()) {
            printer.newPage();
            y = 0;
        }
        // Each line's direction comes from its own text, so Arabic lines align right and French
        // ones left.
        const bool rtl = line.isRightToLeft();
        painter.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        painter.drawText(QRect(0, y, page.width(), metrics.height()),
                         (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, line);
        y += metrics.height();
    }
    painter.end();
}

bool Site::eventFilter(QObject* watched, QEvent* e)
{
    // A release on the text or the panel closes the window and is consumed; every other event goes
    // to the base window.
    if (e->type() == QEvent::MouseButtonRelease && (watched == text_ || watched->objectName() == QLatin1String("SSPanel1"))) {
        unload(0);
        return true;
    }
    return ui::Window::eventFilter(watched, e);
}

// ---------------------------------------------------------------- Pub_Tav

Pub_Tav::Pub_Tav(QWidget* parent) : ui::Window(parent, true)
{
    setObjectName(QStringLiteral("Pub_Tav"));
    const int W = 8940, H = 8325;
    setSizeTwips(W, H);
    setBlankTitle(1);
    setWindowIcon(QIcon());
    ui::setColors(this, QColor(), ui::palette::lightYellow);
    const int CW = W - 120;  // client width

    // The heading is drawn twice: a dark grey copy 30 twips right of and below the dark red
    // heading that is laid over it, forming a shadow.
    auto* headingShadow = ui::label(this, ui::controlName(QStringLiteral("Label2"), 0),
                                    QStringLiteral("Nos logiciels de gestion scolaire"), 180, 150, CW - 3700, 420,
                                    {.font = ui::palette::largeFont(), .align = Qt::AlignCenter});
    ui::setColors(headingShadow, ui::palette::darkGrey);
    auto* heading = ui::label(this, ui::controlName(QStringLiteral("Label2"), 1), headingShadow->text(), 150, 120,
                              CW - 3700, 420, {.font = ui::palette::largeFont(), .align = Qt::AlignCenter});
    ui::setColors(heading, ui::palette::darkRed);

    // In images_, index 0 is previous, 1 close, 2 next and 3 first; showPage relies on this order.
    const QString roles[4] = {QStringLiteral("precedent"), QStringLiteral("fermer"), QStringLiteral("suivant"),
                              QStringLiteral("premier")};
    const int lefts[4] = {CW - 2640, CW - 720, CW - 1680, CW - 3360};
    const std::function<void()> actions[4] = {[this] { previous(); }, [this] { unload(0); }, [this] { next(); },
                                              [this] { first(); }};
    for (int i = 0; i < 4; ++i)
        images_[i] = ui::pictureCommand(this, ui::controlName(QStringLiteral("Image1"), i), roles[i], lefts[i], 60,
                                        actions[i]);

    // Pages sit below the icon row at PT = 780 twips and end 1380 twips above the bottom, leaving
    // room for the counter band.
    const int PT = 780, PH = H - PT - 1380;
    // Pages are stored in pages_ by number, from 1 to kPages, and each gets its picture drawn
    // once.
    for (int n = 1; n <= kPages; ++n) {
        pages_[n] = new ui::Panel3D(ui::controlName(QStringLiteral("SSPanel1"), n), this);
        ui::placeTwips(pages_[n], 180, PT, CW - 360, PH);
        auto* picture = new QLabel(pages_[n]);
        picture->setObjectName(ui::controlName(QStringLiteral("Image2"), n));
        picture->setScaledContents(true);
        ui::placeTwips(picture, 60, 60, CW - 480, PH - 120);
        // The pixmap is drawn after the label has been placed, at the label's own size.
        picture->setPixmap(pagePicture(n, picture->size()));
    }

    auto* band = new ui::Panel3D(QStringLiteral("SSPanel2"), this);
    ui::placeTwips(band, 180, H - 540 - 720, CW - 360, 660);
    auto* frame = new ui::Shape(QStringLiteral("Shape1"), band, ui::Shape::Kind::Rectangle);
    frame->setBorder(Qt::red, 2);
    frame->setGeometry(0, 0, band->width(), band->height());
    const ui::LabelLook counterLook{.font = ui::designedFont(ui::palette::sansSerif, ui::palette::points::larger, true),
                                    .align = Qt::AlignCenter};
    // The counter uses the same shadow arrangement as the heading: the black copy is made first,
    // 30 twips offset, so the navy counter lies on top.
    counterShadow_ =
        ui::label(band, ui::controlName(QStringLiteral("Label2"), 3), QString(), 30, 150, CW - 360, 400, counterLook);
    ui::setColors(counterShadow_, Qt::black);
    counter_ =
        ui::label(band, ui::controlName(QStringLiteral("Label2"), 2), QString(), 0, 120, CW - 360, 400, counterLook);
    ui::setColors(counter_, ui::palette::navy);
    ui::installHoverReset(this);

    // The page is set before showPage, which indexes pages_ with it.
    page_ = 1;
    centerform_Locale(this);
    showPage();
}

void Pub_Tav::centerform_Locale(QWidget* window) { ui::centerOnScreen(window); }

void Pub_Tav::previous()
{
    // On the first page previous leaves page_ at 1 and just redraws; next likewise stops at
    // kPages.
    if (page_ > 1) --page_;
    showPage();
}

void Pub_Tav::next()
{
    if (page_ < kPages) ++page_;
    showPage();
}

void Pub_Tav::first()
{
    page_ = 1;
    showPage();
}

QString Pub_Tav::counter() const { return counter_->text(); }

void Pub_Tav::showPage()
{
    // Previous and first are hidden on page 1 and next on the last page; close always stays
    // visible.
    images_[0]->setVisible(page_ > 1);
    images_[3]->setVisible(page_ > 1);
    images_[2]->setVisible(page_ < kPages);
    for (int n = 1; n <= kPages; ++n) pages_[n]->hide();
    pages_[page_]->show();
    // For example, on page 3 both counters read "3 / 8".
    counter_->setText(QString::number(page_) + QStringLiteral(" / 8"));
    counterShadow_->setText(counter_->text());
}

// ---------------------------------------------------------------- Apropos

Apropos::Apropos(QWidget* parent) : ui::Window(parent, true)
{
    setObjectName(QStringLiteral("Apropos"));
    const int W = 4200, H = 3000;
    setSizeTwips(W, H);
    setBlankTitle(1);
    ui::setColors(this, QColor(), ui::palette::cream);
    auto* frame = new ui::Shape(QStringLiteral("Shape1"), this, ui::Shape::Kind::RoundedRectangle);
    frame->setBorder(ui::palette::darkRed, 3);
    ui::placeTwips(frame, 90, 90, W - 180, H - 180);

    // What the program is, its version, and where it keeps its data: the folder it runs from.
    const bool arabic = globals::Langue_Courante == 1;
    const QString lines[5] = {
        QStringLiteral("EL TARVEL"),
        (arabic ? QStringLiteral("الإصدار 2.0  (مراجعة ") : QStringLiteral("Version 2.0  (révisée le ")) +
            globals::Date_Revision + QStringLiteral(")"),
        arabic ? QStringLiteral("جرد ممتلكات المؤسسة التعليمية") : QStringLiteral("Inventaire de l'établissement scolaire"),
        arabic ? QStringLiteral("تحفظ المعطيات في مجلد") : QStringLiteral("Ses données restent dans"),
        arabic ? QStringLiteral("البرنامج :") : QStringLiteral("le dossier du programme :")};
    // Lines start 210 twips down. The first, the name, takes 450 twips and the others 360, so they
    // sit at 210, 660, 1020, 1380 and 1740, and the folder line at 2100 + 90 = 2190.
    int top = 210;
    for (int i = 0; i < 5; ++i) {
        QLabel* l =
            ui::label(this, ui::controlName(QStringLiteral("Label4"), i), lines[i], 240, top, W - 600, 360,
                      {.font = i == 0 ? ui::palette::labelFont() : ui::palette::smallFont(), .align = Qt::AlignCenter});
        ui::setColors(l, i == 0 ? ui::palette::darkRed : ui::palette::navy);
        // Each label forwards its mouse releases to eventFilter, so a click anywhere on the text
        // closes the window.
        l->installEventFilter(this);
        top += i == 0 ? 450 : 360;
    }
    // A long folder is cut in its middle and shown whole as the line's hint.
    const QString folder = siteFolder();
    QLabel* place = ui::label(this, ui::controlName(QStringLiteral("Label1"), 2), QString(), 240, top + 90, W - 600,
                              300, {.font = ui::palette::smallFont(true), .align = Qt::AlignCenter});
    ui::setFittedText(place, folder, Qt::ElideMiddle);
    place->installEventFilter(this);
    ui::centerOnScreen(this);
}

// A click on the window's own background closes it after the base class has handled the event.
void Apropos::mouseReleaseEvent(QMouseEvent* e)
{
    ui::Window::mouseReleaseEvent(e);
    unload(0);
}

bool Apropos::eventFilter(QObject* watched, QEvent* e)
{
    // Any watched object whose name starts with Label, the folder line included, closes the window
    // on release.
    if (e->type() == QEvent::MouseButtonRelease && watched->objectName().startsWith(QLatin1String("Label"))) {
        unload(0);
        return true;
    }
    return ui::Window::eventFilter(watched, e);
}

// ---------------------------------------------------------------- shows

void showSite(QWidget* parent)
{
    // Each show builds a fresh window on the stack, so its contents reflect the globals at that
    // moment.
    Site w(parent);
    w.showModal();
}

void showPubTav(QWidget* parent)
{
    Pub_Tav w(parent);
    w.showModal();
}

void showApropos(QWidget* parent)
{
    Apropos w(parent);
    w.showModal();
}

}  // namespace shell
