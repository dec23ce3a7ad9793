// Sorvane's start-up against the journals another program, a copied folder or a stale folder
// can leave (support/crafted_journals.h): nothing outside the program folder changes, and inside
// nothing but the journal, which is set aside and told when it is not this folder's own work.
#include "test_shell_fixture.h"

#include "support/crafted_journals.h"

namespace {

using shelltest::ShellTest;

class CraftedJournal : public ShellTest, public ::testing::WithParamInterface<crafted::Case> {};

TEST_P(CraftedJournal, ChangesNothingOutsideTheProgramFolder)
{
    started();
    lib::Ferme_Base_Biblio();
    const crafted::Where w{prog_, dir_.filePath("dehors"), "Redoreve.mdb"};
    crafted::outsideFiles(w);
    GetParam().lay(w);
    const auto inside = crafted::snapshot(prog_);
    const auto outside = crafted::snapshot(w.outside);

    ui::MessageInterceptor told;
    ASSERT_EQ(start(), lib::StartupResult::Ready);
    lib::Ferme_Base_Biblio();
    EXPECT_EQ(crafted::snapshot(w.outside), outside);
    QStringList texts;
    for (const ui::MessageRecord& m : told.messages()) texts << m.text;
    EXPECT_EQ(crafted::checkProgramFolder(GetParam(), w, inside, crafted::snapshot(prog_), texts), QString());
}

INSTANTIATE_TEST_SUITE_P(Library, CraftedJournal, ::testing::ValuesIn(crafted::kCases),
                         [](const ::testing::TestParamInfo<crafted::Case>& info) { return crafted::caseName(info.param); });

}  // namespace
