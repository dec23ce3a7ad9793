// Captions by language, and each kind of list created through its window and listed again.
// (The screenshots of these windows: tools/screenshots.)
#include "inventory/lists/catalogue_window.h"
#include "inventory/lists/code_list_window.h"
#include "inventory/lists/sections_window.h"
#include "platform/ui/entry.h"
#include "platform/ui/grid.h"
#include "platform/ui/panels.h"
#include "platform/ui/picture.h"
#include "test_lists_fixture.h"

using lists::ListKind;

namespace {

// The fixture's fill puts origins, one section with two sub-sections, and designations under both
// into the main database.
class ListsLookTest : public ListsFixture {
protected:
    void fill()
    {
        add(main(), "origine", "Origine, A_Origine", {"Achat", "شراء"});
        add(main(), "origine", "Origine, A_Origine", {"Don de l'APC", "هبة البلدية"});
        add(main(), "origine", "Origine, A_Origine", {"Transfert", "تحويل"});
        // The keys are kept so sub-sections point at the section and designations at their
        // sub-section: a holds two designations, b holds one.
        const qint64 s = add(main(), "clas_des", "code, denom, a_denom", {"1", "Mobilier", "أثاث"});
        const qint64 a = add(main(), "s_Cla_Des", "Code_S_cla, Code_Cla, Denom, A_Denom", {1, s, "Tables", "طاولات"});
        const qint64 b = add(main(), "s_Cla_Des", "Code_S_cla, Code_Cla, Denom, A_Denom", {2, s, "Chaises", "كراسي"});
        add(main(), "designat", "designation, a_designation, Code_S_Cla", {"Table d'élève", "طاولة تلميذ", a});
        add(main(), "designat", "designation, a_designation, Code_S_Cla", {"Chaise", "كرسي", b});
        add(main(), "designat", "designation, a_designation, Code_S_Cla", {"Bureau", "مكتب", a});
    }
};

TEST_F(ListsLookTest, ArabicChangesTheTitlePanelAndCommandCaptionsOnly)
{
    fill();
    // -1 is French and 1 is Arabic; the global is set before each window is built, and the
    // captions checked follow it.
    for (int lang : {-1, 1}) {
        globals::Langue_Courante = int16_t(lang);
        lists::CodeListWindow w(lists::codeListMember(lists::ListKind::Origine));
        EXPECT_EQ(w.findChild<ui::Panel3D*>("SSPanel1")->caption(), lang == 1 ? "الـمـصـادر" : "Origines");
        EXPECT_EQ(w.findChild<ui::PictureCommand*>("CRecette_1")->caption(), lang == 1 ? " مـغادرة " : "Quitter");
        // The field label and the window title stay in French in both languages.
        EXPECT_EQ(w.findChild<QLabel*>("Label2_13")->text(), "Intitulé");
        EXPECT_EQ(w.windowTitle(), "Origines");
    }
}

}  // namespace

namespace {

class ListsWalkTest : public ListsFixture {
protected:
    // Returns true if any cell of the grid, once trimmed, equals name; the column is not fixed, so
    // every cell is searched.
    static bool listed(QWidget& w, const QString& name)
    {
        auto* grid = w.findChild<ui::Grid*>("Grid1_0");
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                if (grid->text(r, c).trimmed() == name) return true;
        return false;
    }
    static void type(QWidget& w, const QString& box, const QString& text)
    {
        auto* b = w.findChild<ui::TextBox*>(box);
        // The box is cleared first so that text already in it, such as a proposed code, does not
        // run into the typed text.
        b->clear();
        b->typeText(text);
    }
};

// Each kind of record created through its window, in French then in Arabic, is listed again
// when the window is opened anew.
TEST_F(ListsWalkTest, CreateThroughEachWindowAndSeeItAfterReopening)
{
    for (int lang : {-1, 1}) {
        globals::Langue_Courante = int16_t(lang);
        // Code 1 in French and 2 in Arabic keeps the second pass clear of the records the first
        // pass made.
        const QString n = QString::number(lang == 1 ? 2 : 1);
        {
            lists::SectionsWindow w(false);
            w.cmdNew();
            type(w, "Text1_0", n);
            type(w, "Text1_1", "Section " + n);
            type(w, "Text1_2", "فصل " + n);
            w.panelOk();
        }
        {
            lists::SectionsWindow w(false);
            EXPECT_TRUE(listed(w, "Section " + n));
        }
        {
            // No code is typed here, so the sub-section is saved with the proposed code.
            lists::SectionsWindow w(true);
            w.cmdNew();
            type(w, "Text1_1", "Sous section " + n);
            type(w, "Text1_2", "فصل جزئي " + n);
            w.panelOk();
        }
        {
            lists::SectionsWindow w(true);
            EXPECT_TRUE(listed(w, "Sous section " + n));
        }
        for (ListKind kind : {ListKind::Etats, ListKind::Origine, ListKind::Affect, ListKind::Sortie,
                              ListKind::Famille_Per, ListKind::Origine_Perm, ListKind::Affect_Perm,
                              ListKind::Sortie_Perm}) {
            {
                lists::CodeListWindow w(lists::codeListMember(kind));
                w.cmdNew();
                type(w, "Text1_1", "nom " + n);
                type(w, "Text1_2", "اسم " + n);
                w.panelOk();
            }
            lists::CodeListWindow w(lists::codeListMember(kind));
            // Typed as nom and listed as Nom, so the first letter is capitalised on save; likewise
            // article becomes Article below.
            EXPECT_TRUE(listed(w, "Nom " + n)) << int(kind);
        }
        for (ListKind kind : {ListKind::Designat, ListKind::Desi_Per}) {
            {
                lists::CatalogueWindow w(lists::catalogueMember(kind));
                w.cmdNew();
                type(w, "Text1_1", "article " + n);
                type(w, "Text1_2", "مادة " + n);
                // Desi_Per also takes a unit, in Text1_3.
                if (kind == ListKind::Desi_Per) type(w, "Text1_3", "Kg");
                w.panelOk();
            }
            lists::CatalogueWindow w(lists::catalogueMember(kind));
            EXPECT_TRUE(listed(w, "Article " + n)) << int(kind);
        }
    }
    EXPECT_EQ(messages->count(), 0);
    // One sub-section per language pass; desi_per is counted in the year database.
    EXPECT_EQ(count(main(), "s_Cla_Des"), 2);
    EXPECT_EQ(count(year(), "desi_per"), 2);
}

}  // namespace
