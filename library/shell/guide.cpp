/*
 * Builds the two read-only windows of the help menu. The guide is a three-column grid whose middle
 * column shows the rows of Texte_Guide in the current language. The about box is a white window
 * with centred red labels inside a rounded frame, and it closes on a click. Texte_Guide is a plain
 * function, so its rows can be had without a window. The guide window asks for language 1 when
 * Langue_Courante is 1 and -1 otherwise, so any other code gets French.
 */
#include "library/shell/guide.h"

#include "common/state/globals.h"
#include "platform/ui/palette.h"
#include "platform/ui/panels.h"

#include <QHeaderView>
#include <QLabel>

namespace lib {

// Returns 28 rows whatever the language, and a row not set stays an empty string. The headings
// share their indexes, but the two languages wrap their paragraphs differently: for instance,
// French row 3 carries text while Arabic row 3 is a single space.
QStringList Texte_Guide(int langue)
{
    QStringList rows(28);
    if (langue == 1) {
        rows[0] = QStringLiteral(" (1)  تـقـديــم");
        rows[1] = QStringLiteral("برنامج 'EL SORVANE' برنامج بلغتين (عربية وفرنسية) لتسيير مكتبات المؤسسات التربوية،");
        rows[2] = QStringLiteral("يتابع الكتب والمنخرطين والإعارة والإرجاع، ويطبع الفهرس وإحصائيات النشاط.");
        rows[7] = QStringLiteral("(2)  الإسـتـعـمال لأول مـرة");
        rows[8] = QStringLiteral("عند الاستعمال الأول أدخل قوائم المؤلفين والناشرين والمجموعات");
        rows[9] = QStringLiteral("من قائمة الخيارات، ولو جزئيا.");
        rows[12] = QStringLiteral("(3)    قـاعـدة الـمـعـطـيات");
        rows[13] = QStringLiteral("تسجل العناوين عند وصولها والمنخرطون عند انخراطهم،");
        rows[14] = QStringLiteral("وتسجل الإعارة والإرجاع في بطاقة المنخرط.");
        rows[19] = QStringLiteral("(4)  إحـصائـيات و طـباعـة :");
        rows[20] = QStringLiteral("عرض وطباعة كل إحصائيات تسيير المكتبة.");
        rows[24] = QStringLiteral("(5) عـربـية / فـرنـسـية");
        rows[25] = QStringLiteral("أيقونة اللغة في أعلى اليسار تبدل لغة العمل");
        rows[26] = QStringLiteral("بين العربية والفرنسية.");
        // Arabic rows between and after paragraphs are set to one space rather than left empty.
        // French leaves rows 6, 11, 18 and 23 empty.
        for (int r : {3, 4, 5, 6, 10, 11, 15, 16, 17, 18, 21, 22, 23, 27})
            rows[r] = QStringLiteral(" ");
    } else {
        rows[0] = QStringLiteral(" (1)  Présentation :");
        rows[1] = QStringLiteral("'EL SORVANE' est un programme bilingue (arabe/français) de gestion");
        rows[2] = QStringLiteral("des bibliothèques scolaires. Il suit les fiches des livres et des abonnés");
        rows[3] = QStringLiteral("et leurs échanges : les prêts et les retours sont gérés automatiquement.");
        rows[4] = QStringLiteral("Il imprime le catalogue des livres et les statistiques de l'activité");
        rows[5] = QStringLiteral("de la bibliothèque.");
        rows[7] = QStringLiteral("(2)  Première utilisation :");
        rows[8] = QStringLiteral("A la première utilisation, saisissez (même en partie) les listes du");
        rows[9] = QStringLiteral("sous-menu Paramétrages : auteurs, thèmes, éditeurs et collections,");
        rows[10] = QStringLiteral("puis les conditions de prêt.");
        rows[12] = QStringLiteral("(3)  Base de données :");
        rows[13] = QStringLiteral("Enregistrez les livres au fur et à mesure de leur acquisition et les abonnés");
        rows[14] = QStringLiteral("à leur inscription, par les entrées Livres et Abonnés du menu Mouvements.");
        rows[15] = QStringLiteral("Les fiches peuvent être complétées, modifiées ou supprimées.");
        rows[16] = QStringLiteral("Les prêts et les retours se saisissent dans la fiche de l'abonné.");
        rows[17] = QStringLiteral("Les classes de l'établissement se gèrent par le menu Fichiers.");
        rows[19] = QStringLiteral("(4)  Editions :");
        rows[20] = QStringLiteral("Consultation et impression de l'activité de la bibliothèque :");
        rows[21] = QStringLiteral("retards de restitution, fiches de lecture des livres et des abonnés,");
        rows[22] = QStringLiteral("statistiques diverses.");
        rows[24] = QStringLiteral("(5)  Divers :");
        rows[25] = QStringLiteral("Le bouton Arabe/Latin change la langue de travail.");
        rows[26] = QStringLiteral("Les entrées Archiver, Importer et Réparer du menu Fichiers font et");
        rows[27] = QStringLiteral("reprennent des copies de sécurité de la base de données.");
    }
    return rows;
}

Guide::Guide(QWidget* parent) : ui::Window(parent, true)
{
    setObjectName(QStringLiteral("Guide"));
    setWindowTitle(QStringLiteral("EL SORVANE - Guide d'utilisation"));
    setWindowIcon(QIcon());
    setSizeTwips(12720, 10110);
    grid_ = new ui::Grid(QStringLiteral("Grid1"), 3, this);
    ui::placeTwips(grid_, 0, 0, 12720, 10110);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The narrow outer columns frame the text column; only column 1 ever receives text.
    grid_->setColumnWidthTwips(0, 300);
    grid_->setColumnWidthTwips(1, 11200);
    grid_->setColumnWidthTwips(2, 300);
    const bool arabe = globals::Langue_Courante == 1;
    if (arabe) {
        // Arabic lines read right to left, with their punctuation at their end.
        grid_->setLayoutDirection(Qt::RightToLeft);
        grid_->setColumnAlignment(1, Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    }
    // Any Langue_Courante other than 1 maps to -1, which Texte_Guide treats as French.
    const QStringList rows = Texte_Guide(arabe ? 1 : -1);
    // The grid gets 30 rows, two more than Texte_Guide returns. The size check writes empty text
    // into rows 28 and 29 instead of reading past the list.
    for (int r = 0; r < 30; ++r) {
        if (r > 0)
            grid_->appendRow();
        grid_->setText(r, 1, r < rows.size() ? rows[r] : QString());
    }
    // Makes row 28, the first empty row after the text, the current one.
    grid_->setCurrentGridRow(28);
}

Auteur::Auteur(QWidget* parent) : ui::Window(parent, true)
{
    setObjectName(QStringLiteral("Auteur"));
    setBlankTitle();
    setWindowIcon(QIcon());
    setSizeTwips(3840, 2865);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto* shape = new ui::Shape(QStringLiteral("Shape1"), this, ui::Shape::Kind::RoundedRectangle);
    shape->setBorder(Qt::red, 2);
    ui::placeTwips(shape, 120, 120, 3600, 2625);
    // Each entry gives the control index used in the label's name, the text, the point size,
    // whether the label uses dark red, and its top and height in twips. Entries run from top to
    // bottom on screen, not in index order.
    struct Line { int idx; const char* text; double points; bool dark; int top; int height; };
    // Our own lines: the program, its purpose and where its help is; no person or address.
    const Line lines[6] = {{0, "EL SORVANE", 14.25, true, 240, 420},
                           {1, "Bibliothèque scolaire", 12, false, 700, 330},
                           {2, "Version 6.0", 12, false, 1030, 330},
                           {5, "Aide : menu « ? », Guide", 12, false, 1360, 330},
                           {4, "مكتبة المؤسسة", 12, false, 1690, 450},
                           {3, "É C O L E", 14.25, true, 2180, 420}};
    for (const Line& l : lines) {
        auto* lb = new QLabel(QString::fromUtf8(l.text), this);
        lb->setObjectName(ui::controlName(QStringLiteral("Label4"), l.idx));
        lb->setAlignment(Qt::AlignCenter);
        lb->setFont(ui::designedFont(ui::palette::comicSans, l.points, true));
        ui::setColors(lb, l.dark ? ui::palette::darkRed : Qt::red);
        // Clicks on a label pass through to the window, so a click anywhere on the box reaches
        // mouseReleaseEvent and closes it.
        lb->setAttribute(Qt::WA_TransparentForMouseEvents);
        ui::placeTwips(lb, 180, l.top, 3480, l.height);
    }
}

// Any mouse release, with any button, unloads the about box with code 0.
void Auteur::mouseReleaseEvent(QMouseEvent*) { unload(0); }

}  // namespace lib
