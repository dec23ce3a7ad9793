// The started library program (test_shell_fixture.h) with loan conditions written by the shell's
// own code, a few classes, authors and themes, and helpers that write subscribers, titles and
// loans as the program's tables hold them.
#pragma once

#include "test_shell_fixture.h"

#include "common/state/globals.h"
#include "library/base/library_db.h"
#include "library/loans/loan_conditions.h"
#include "library/base/lib_globals.h"

#include <QDate>

// Fixture for the loan tests. SetUp starts the shell and requires the main database to be open,
// because every helper below writes through exec. It then saves loan conditions, three classes and
// two authors and two themes, and clears the globals that the search and the entry windows pass
// values through.
class LoansTest : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        started();
        ASSERT_TRUE(globals::Base_Principale.isOpen());
        // Langue_Courante is set back to -1 in both SetUp and TearDown, so no test starts with the
        // language a previous test left in this global.
        globals::Langue_Courante = -1;
        // Teachers 21 days and 3 titles, pupils 14 days and 2 titles.
        ASSERT_TRUE(lib::Enregistre_Conditions({21, 3, 14, 2}));
        // Listed by cycle, highest first, then by order: 2AS, 1AS, 4AM.
        addClass(1, "4AM", 1, 4, 0);
        // The arguments are num, name, cycle, niveau and ordre. Class 2 "1AS" therefore has niveau
        // 1 and cycle 2, and these are the values the lending tests expect on a loan row of a
        // pupil in class 2.
        addClass(2, "1AS", 2, 1, 0);
        addClass(3, "2AS", 2, 2, -1);
        // addName returns the new row's key. The tests compare these keys with the theme of a loan
        // row or with a theme choice.
        hugo = addName("Auteurs", "Hugo");
        camus = addName("Auteurs", "Camus");
        roman = addName("Themes", "Roman");
        histoire = addName("Themes", "Histoire");
        // These globals outlive a test. A stale Cote_Choisie or Choix_Recherche would let the next
        // search pick a title without its chooser having run.
        globals::Texte_Temp_1.clear();
        globals::Valeurs_Temp_1.clear();
        globals::Texte_Temp_2.clear();
        globals::Carte_Choisie.clear();
        globals::Cote_Choisie.clear();
        globals::Choix_Recherche = 0;
        // Any message left from setup is dropped here, so texts() holds only what the test itself
        // causes.
        messages->clear();
    }
    void TearDown() override
    {
        // The subscriber recordset is closed before the base TearDown runs, so a recordset opened
        // by a subscriber file does not outlive the test.
        lib::Rs_Abonne.close();
        globals::Langue_Courante = -1;
        ShellTest::TearDown();
    }

    static void addClass(int num, const char* name, int cycle, int niveau, int ordre)
    {
        exec(QStringLiteral("insert into Classes (Num, Classe, Cycle, Niveau, Ordre) values (?, ?, ?, ?, ?)"),
             {num, QString::fromUtf8(name), cycle, niveau, ordre});
    }
    static qint64 addName(const char* table, const char* french)
    {
        const QString t = QString::fromLatin1(table);
        // The table name serves as both the table and its name column. For example, "Auteurs"
        // gives insert into Auteurs (Auteurs, A_Auteurs), with an empty QString as the second
        // value.
        exec(QStringLiteral("insert into %1 (%1, A_%1) values (?, ?)").arg(t), {QString::fromUtf8(french), QString()});
        return lastNum(t);
    }

    // The defaults suit designated initialisers: a pupil with no class, not removed, with no birth
    // date or address, and sexe 0.
    struct Sub {
        QString carte{}, nom{}, prenom{};
        int proffession = 0;  // 0 pupil, 1 teacher
        int classe = -1;
        bool suppr = false;
        QVariant naissance{};
        QString adresse{};
        int sexe = 0;
    };
    static qint64 addSubscriber(const Sub& s)
    {
        // niveau and Cycle are always written as 7. The loan rows checked in the lending tests
        // carry 1 and 2 for class 2, so they do not take these columns. An empty address is
        // written as a null variant.
        exec(QStringLiteral("insert into abonne (carte, nom, prenom, proffession, num_classe, suppr, D_naiss, adresse,"
                            " sexe, niveau, Cycle) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 7, 7)"),
             {s.carte, s.nom, s.prenom, s.proffession, s.classe, s.suppr, s.naissance,
              s.adresse.isEmpty() ? QVariant() : QVariant(s.adresse), s.sexe});
        return lastNum(QStringLiteral("abonne"));
    }
    // A title as the new-title window writes it (copies in `inscri` from `first`).
    static qint64 addTitle(const QString& cote, const QString& titre, int copies, qint64 auteur = -1,
                           qint64 theme = -1, int langue = 1)
    {
        // next is shared by every call in the process and is never reset between tests. For
        // example, a first call with 2 copies gives the livre row n_inscri 1 and inscri rows 1 and
        // 2, and leaves next at 3.
        static int next = 1;
        exec(QStringLiteral("insert into livre (n_inscri, cote, Titre, Auteur, editeur, Collection, theme, nbre_tome,"
                            " tome, nbre_exemple, date_entree, prix, langue, suppr)"
                            " values (?, ?, ?, ?, -1, -1, ?, 1, 1, ?, ?, 0, ?, False)"),
             {next, cote, titre, auteur, theme, copies, QDate(2024, 3, 15), langue});
        const qint64 num = lastNum(QStringLiteral("livre"));
        // One available inscri row is written per copy, all under the title's call number. These
        // rows are the copies that a loan can take.
        for (int i = 0; i < copies; ++i)
            exec(QStringLiteral("insert into inscri (n_inscri, cote, disponible) values (?, ?, True)"), {next++, cote});
        return num;
    }
    static void addLoan(const QString& carte, const QString& cote, const QDate& date, const QVariant& returned = {})
    {
        // The due date is always the loan date plus 14 days, whatever the subscriber's profession.
        // A null returned date leaves the loan open, with restitution False.
        exec(QStringLiteral("insert into pret (carte, cote, date_pret, Date_rest, date_rest_eff, restitution)"
                            " values (?, ?, ?, ?, ?, ?)"),
             {carte, cote, date, date.addDays(14), returned, !returned.isNull()});
    }
    QStringList texts() const
    {
        QStringList out;
        // texts() returns the message texts in the order they were shown.
        for (const ui::MessageRecord& m : messages->messages())
            out << m.text;
        return out;
    }

    qint64 hugo = 0, camus = 0, roman = 0, histoire = 0;
};
