// A library database that becomes read-only while the program runs (the file given away
// read-only, or its folder made read-only): every window that writes around its reopening of the
// database (a new subscriber, a subscriber's file, a new title, a title's file, the classes
// built anew) is refused with the right it lacks, writes nothing, and the program goes on with
// its database open for reading. The subscriber windows keep what was typed, and save it once
// the right is back.
#include "test_loans_fixture.h"

#include "library/books/new_title.h"
#include "library/books/title_file.h"
#include "library/lists/class_build.h"
#include "library/loans/new_subscriber.h"
#include "library/loans/subscriber_file.h"

#include "support/unreadable_file.h"

#include <QDir>

#include <memory>

namespace {

using testsupport::Refusal;

// A window's save as the road goes: its work loaded before the right goes, then saved; true
// when it wrote.
using Save = std::function<bool()>;

struct Road {
    const char* name;
    std::function<Save(LoansTest& test)> open;
    const char* rows;     // the rows its save adds or changes, as "table where ..."
    int rowsOnceWritten;  // how many once the save went through
    bool staysOpen;       // the window stays with the entry after a refusal (else it closes)
};

struct Case {
    Road road;
    Refusal refusal;
};

class RefusedWrites : public LoansTest, public ::testing::WithParamInterface<Case> {
public:
    using LoansTest::addSubscriber;
    using LoansTest::addTitle;
};

TEST_P(RefusedWrites, AreToldAndTheProgramGoesOn)
{
    const Case& c = GetParam();
    const Save save = c.road.open(*this);
    const QString rows = QString::fromLatin1(c.road.rows);
    const int before = count(rows);
    messages->clear();
    {
        const testsupport::RefusedRight refused(c.refusal, prog_, base());
        if (!refused.holds())
            GTEST_SKIP() << "the permission does not bite here";
        EXPECT_FALSE(save());
    }
    EXPECT_TRUE(ends_.isEmpty());
    ASSERT_EQ(messages->count(), 1) << texts().join(" | ").toStdString();
    const QString told =
        c.refusal == Refusal::FileReadOnly
            ? QStringLiteral("Accès refusé au fichier Redoreve.mdb : le programme n'a pas le droit de le modifier. "
                             "Vérifiez les droits du fichier.")
            : QStringLiteral("Accès refusé au dossier ") + QDir::toNativeSeparators(prog_) +
                  QStringLiteral(" : le programme n'a pas le droit d'y écrire, ce que demande toute modification de "
                                 "Redoreve.mdb. Vérifiez les droits du dossier.");
    EXPECT_EQ(messages->last().text, told);
    EXPECT_EQ(messages->last().icon, ui::Icon::Critical);
    // The program goes on with its database and its start-up recordsets.
    ASSERT_TRUE(globals::Base_Principale.isOpen());
    EXPECT_EQ(lib::Lit_Conditions()[0], "21");
    EXPECT_EQ(count(rows), before);
    messages->clear();

    if (!c.road.staysOpen)
        return;
    // The right back, the same entry saves.
    EXPECT_TRUE(save());
    EXPECT_EQ(count(rows), c.road.rowsOnceWritten);
    EXPECT_EQ(messages->last().icon, ui::Icon::Information);
    messages->clear();
}

const Road kRoads[] = {
    {"NewSubscriber",
     [](LoansTest&) -> Save {
         auto n = std::make_shared<lib::NewSubscriber>();
         n->load();
         n->entry.carte = QStringLiteral("E20");
         n->entry.nom = QStringLiteral("BENALI");
         n->entry.prenom = QStringLiteral("Karim");
         return [n] { return n->save() == lib::SubscriberSave::Saved; };
     },
     "abonne where carte = 'E20' and nom = 'BENALI'", 1, true},
    {"SubscriberFile",
     [](LoansTest&) -> Save {
         globals::Texte_Temp_2 = QString::number(RefusedWrites::addSubscriber({.carte = "E1", .nom = "BENALI",
                                                                               .prenom = "Karim", .classe = 2}));
         auto f = std::make_shared<lib::SubscriberFile>();
         EXPECT_TRUE(f->load());
         f->entry.prenom = QStringLiteral("Karima");
         return [f] { return f->save() == lib::SubscriberSave::Saved; };
     },
     "abonne where prenom = 'Karima'", 1, true},
    {"NewTitle",
     [](LoansTest&) -> Save {
         auto t = std::make_shared<lib::NewTitle>();
         t->load(QDate(2024, 3, 15));
         t->entry.text1[lib::Cote] = QStringLiteral("G1");
         t->entry.text1[lib::Titre] = QStringLiteral("Germinal");
         return [t] { return t->save() == lib::SaveOutcome::Saved; };
     },
     "livre where cote = 'G1'", 1, false},
    {"TitleFile",
     [](LoansTest&) -> Save {
         globals::Texte_Temp_2 = QString::number(RefusedWrites::addTitle(QStringLiteral("H1"), QStringLiteral("Notre-Dame"), 2));
         auto t = std::make_shared<lib::TitleFile>();
         EXPECT_TRUE(t->load());
         t->entry.text1[lib::Titre] = QStringLiteral("Notre-Dame de Paris");
         return [t] { return t->save() == lib::SaveOutcome::Saved; };
     },
     "livre where Titre = 'Notre-Dame de Paris'", 1, false},
    {"ClassesBuilt",
     [](LoansTest&) -> Save { return [] { return lib::Construit_Classes(1, {0, 2, 1, 0, 0}); }; },
     "Classes where Classe like '*AM*'", 3, false},
};

std::vector<Case> cases()
{
    std::vector<Case> out;
    for (const Road& road : kRoads)
        for (Refusal refusal : {Refusal::FileReadOnly, Refusal::FolderReadOnly})
            out.push_back({road, refusal});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Library, RefusedWrites, ::testing::ValuesIn(cases()), [](const auto& info) {
    return std::string(info.param.road.name) +
           (info.param.refusal == Refusal::FileReadOnly ? "DatabaseReadOnly" : "FolderReadOnly");
});

// A database of the program's own made read-only (its attribute): the save that meets it says
// so, the reopening makes the file plain again as every opening does, and the entry saves at
// once.
TEST_F(RefusedWrites, AReadOnlyAttributeIsToldThenClearedByTheReopening)
{
    lib::NewSubscriber n;
    n.load();
    n.entry.carte = QStringLiteral("E21");
    n.entry.nom = QStringLiteral("HADDAD");
    n.entry.prenom = QStringLiteral("Samia");
    messages->clear();
    {
        const testsupport::ModeGuard readOnly(base(), QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                          QFileDevice::ReadOther);
        QFile probe(base());
        if (probe.open(QIODevice::ReadWrite))
            GTEST_SKIP() << "the permission does not bite here";
        EXPECT_EQ(n.save(), lib::SubscriberSave::Failed);
        EXPECT_TRUE(QFileInfo(base()).isWritable());
        ASSERT_EQ(messages->count(), 1);
        EXPECT_EQ(messages->last().text, "Accès refusé au fichier Redoreve.mdb : le programme n'a pas le droit de le "
                                         "modifier. Vérifiez les droits du fichier.");
        EXPECT_EQ(n.save(), lib::SubscriberSave::Saved);
    }
    EXPECT_TRUE(ends_.isEmpty());
    EXPECT_EQ(count(QStringLiteral("abonne where carte = 'E21' and nom = 'HADDAD'")), 1);
    messages->clear();
}

}  // namespace
