// The started library program (test_shell_fixture.h) with the books' report templates of the
// source tree, a few authors, themes, publishers and collections, and helpers that write titles,
// copies, subscribers and loans as the program's tables hold them.
#pragma once

#include "test_shell_fixture.h"

#include "common/state/globals.h"
#include "library/base/lib_globals.h"
#include "platform/ui/ui.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

// Each test starts from a freshly started program with these names inserted and no leftover
// hand-over globals or messages.
class BooksTest : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // ECOLE_TEMPLATE_DIR comes from the build. The three templates are copied into the program
        // directory before the program starts, because the print tests look them up through prog()
        // and delete them there.
        const QDir templates(QString::fromUtf8(ECOLE_TEMPLATE_DIR));
        for (const char* name : {"Catalg_A.RPT", "Catalg_F.rpt", "fich_liv.RPT"})
            ASSERT_TRUE(QFile::copy(templates.filePath(QString::fromLatin1(name)), prog(QString::fromLatin1(name))));
        started();
        ASSERT_TRUE(globals::Base_Principale.isOpen());
        // -1 selects French, which the tests treat as the default.
        globals::Langue_Courante = -1;
        // Named in French order: Balzac before Camus before Hugo.
        hugo = addName("Auteurs", "Hugo", "هوغو");
        camus = addName("Auteurs", "Camus", "كامو");
        balzac = addName("Auteurs", "Balzac", "بلزاك");
        roman = addName("Themes", "Roman", "رواية");
        histoire = addName("Themes", "Histoire", "تاريخ");
        hachette = addName("Editeurs", "Hachette", "هاشيت");
        poche = addName("Collections", "Poche", "الجيب");
        // The hand-over globals and the message log are cleared so that no test sees what SetUp or
        // an earlier test left in them.
        globals::Texte_Temp_1.clear();
        globals::Valeurs_Temp_1.clear();
        globals::Texte_Temp_2.clear();
        messages->clear();
    }
    void TearDown() override
    {
        // Tests switch to Arabic, so the language is set back to French before the shell tears
        // down.
        globals::Langue_Courante = -1;
        ShellTest::TearDown();
    }

    // The table and its French name column share the same name, and the Arabic column adds "A_".
    // For "Auteurs" this runs "insert into Auteurs (Auteurs, A_Auteurs) values (?, ?)". Returns
    // the new row's Num.
    static qint64 addName(const char* table, const char* french, const char* arabic)
    {
        const QString t = QString::fromLatin1(table);
        exec(QStringLiteral("insert into %1 (%1, A_%1) values (?, ?)").arg(t),
             {QString::fromUtf8(french), QString::fromUtf8(arabic)});
        return lastNum(t);
    }

    // A title with `copies` copies numbered from `first`, as the new-title window writes them.
    static qint64 addTitle(const QString& cote, const QString& titre, qint64 auteur, qint64 theme, int first,
                           int copies = 1)
    {
        // The publisher and collection are -1 (none), with one volume, the entry date 15/03/2024,
        // a price of 0 and suppr False.
        exec(QStringLiteral("insert into livre (n_inscri, cote, Titre, Auteur, editeur, Collection, theme, nbre_tome,"
                            " tome, nbre_exemple, date_entree, prix, langue, suppr)"
                            " values (?, ?, ?, ?, -1, -1, ?, 1, 1, ?, ?, 0, 0, False)"),
             {first, cote, titre, auteur, theme, copies, QDate(2024, 3, 15)});
        const qint64 num = lastNum(QStringLiteral("livre"));
        // Copies are numbered first to first+copies-1, and each one is available. For example,
        // first 9 with copies 2 writes copies 9 and 10.
        for (int i = 0; i < copies; ++i)
            exec(QStringLiteral("insert into inscri (n_inscri, cote, disponible) values (?, ?, True)"), {first + i, cote});
        return num;
    }
    static void addSubscriber(const QString& carte, const QVariant& nom, const QVariant& prenom)
    {
        exec(QStringLiteral("insert into abonne (carte, nom, prenom, proffession, suppr) values (?, ?, ?, 0, False)"),
             {carte, nom, prenom});
    }
    static void addLoan(const QString& carte, const QString& cote, const QDate& date, bool returned = false)
    {
        // The return date is always 15 days after the loan date.
        exec(QStringLiteral("insert into pret (carte, cote, date_pret, Date_rest, restitution) values (?, ?, ?, ?, ?)"),
             {carte, cote, date, date.addDays(15), returned});
    }

    qint64 hugo = 0, camus = 0, balzac = 0, roman = 0, histoire = 0, hachette = 0, poche = 0;
};
