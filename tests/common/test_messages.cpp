// An engine error as every window shows it: the house's text under the program's own title,
// or the form a window names.
#include "common/texts/messages.h"

#include <gtest/gtest.h>

namespace {

TEST(EngineError, ShownInTheHousesFormUnderTheProgramsTitle)
{
    ui::setProgramTitle(QStringLiteral("El_tarvel"));
    ui::MessageInterceptor messages;
    common::showEngineError(db::Error(3078, QStringLiteral("Table 'x' introuvable")));
    common::showEngineError(3061, QStringLiteral("Colonne"),
                            {.style = {.lowerCaseN = true}, .icon = ui::Icon::Exclamation,
                             .title = QStringLiteral("ATTENTION")});
    ui::setProgramTitle(QString());
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.messages()[0].text, "Erreur N° 3078\nTable 'x' introuvable");
    EXPECT_EQ(messages.messages()[0].title, "El_tarvel");
    EXPECT_EQ(messages.messages()[0].icon, ui::Icon::Critical);
    EXPECT_EQ(messages.messages()[1].text, "Erreur n° 3061\nColonne");
    EXPECT_EQ(messages.messages()[1].title, "ATTENTION");
    EXPECT_EQ(messages.messages()[1].icon, ui::Icon::Exclamation);
}

}  // namespace
