// What the resolution entries do when the display refuses a size, and the help entry where the
// desktop has no viewer for the help page.
#include "shell_fixture.h"

#include "inventory/shell/actions.h"
#include "inventory/shell/handover.h"
#include "platform/ui/help.h"

#include <QApplication>
#include <QTextBrowser>
#include <QUrl>

namespace {

// An ASSERT inside this helper only leaves the helper on failure, and the calling test goes on.
// Truncate replaces any earlier content.
void writeBytes(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// name becomes the suffix of the test name, language is stored in Langue_Courante, and message is
// the text expected in that language.
struct RefusalCase {
    const char* name;
    int16_t language;
    const char* message;
};

class ResolutionRefused : public ShellTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ResolutionRefused, TickStaysAndTheUserIsTold)
{
    const RefusalCase& c = GetParam();
    // The resolution is initialised first, so the tick starts at 0 before any entry is handled.
    shell::initialiseResolution();
    globals::Langue_Courante = c.language;
    displayRefuses = true;
    shell::MenuActions actions;
    // The display is asked once and refuses. The tick and Resolution_Changee stay at 0, and one
    // exclamation message is shown in the case's language.
    actions.handle(QStringLiteral("R1"));
    ASSERT_EQ(displayChanges.size(), 1u);  // the display was asked
    EXPECT_EQ(shell::checkedResolution(), 0);
    EXPECT_EQ(globals::Resolution_Changee, 0);
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().text, QString::fromUtf8(c.message));
    EXPECT_EQ(messages->last().icon, ui::Icon::Exclamation);

    // Once the display takes the size, the tick follows the entry and nothing is said.
    displayRefuses = false;
    // The display accepts this size, so the tick moves to 2 and Resolution_Changee becomes -1. No
    // new message is added.
    actions.handle(QStringLiteral("R2"));
    EXPECT_EQ(shell::checkedResolution(), 2);
    EXPECT_EQ(globals::Resolution_Changee, -1);
    EXPECT_EQ(messages->count(), 1);
    // Back to the start-up size refused: R2 stays ticked, the shut-down will still restore.
    displayRefuses = true;
    actions.handle(QStringLiteral("R0"));
    EXPECT_EQ(shell::checkedResolution(), 2);
    EXPECT_EQ(globals::Resolution_Changee, -1);
    EXPECT_EQ(messages->count(), 2);
}

const RefusalCase kRefusals[] = {
    {"French", -1, "La résolution de l'écran ne peut pas être changée ici"},
    {"Arabic", 1, "لا يمكن تغيير حجم الشاشة هنا"},
};

// The lambda names the instances French and Arabic, taken from each case.
INSTANTIATE_TEST_SUITE_P(Inventory, ResolutionRefused, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellTest, SavedResolutionTheDisplayRefusesIsDroppedSilently)
{
    deliver();
    // The display refuses the saved size at start-up. It is asked once, the tick stays 0, and
    // neither language's refusal message is shown.
    writeBytes(path("R_Ecran.TXT"), "0\r\n1\r\n0\r\n");
    displayRefuses = true;
    ASSERT_EQ(start(), shell::StartupResult::Ready);
    EXPECT_EQ(displayChanges.size(), 1u);
    EXPECT_EQ(shell::checkedResolution(), 0);
    EXPECT_FALSE(hasMessage(QStringLiteral("La résolution de l'écran ne peut pas être changée ici")));
    EXPECT_FALSE(hasMessage(QStringLiteral("لا يمكن تغيير حجم الشاشة هنا")));

    shell::runShutdown();
    EXPECT_EQ(displayChanges.size(), 1u);  // nothing to give back
    QFile f(path("R_Ecran.TXT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Shutdown writes the file back with these lines.
    EXPECT_EQ(f.readAll(), QByteArray("1\r\n0\r\n0\r\n"));
}

class Help : public ShellTest {
public:
    void TearDown() override
    {
        // The viewer is cleared and any HelpWindow is deleted, so the next test finds helpBrowser
        // null.
        ui::setDesktopViewer({});
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("HelpWindow"))
                delete w;
        ShellTest::TearDown();
    }
};

TEST_F(Help, OpensInTheProgramsOwnWindowWhenTheDesktopHasNoViewer)
{
    writeBytes(path("DADODIZI.html"), "<html><body><h1>Aide</h1><p>Inventaire</p></body></html>");
    QStringList asked;
    // The viewer records the file it was given and returns false, so the help falls back to the
    // program's own window.
    ui::setDesktopViewer([&](const QString& file) {
        asked << file;
        return false;
    });
    globals::Langue_Courante = -1;
    shell::MenuActions actions;
    actions.handle(QStringLiteral("Mnu_HLP"));
    ASSERT_EQ(asked.size(), 1);  // the desktop was asked first
    QTextBrowser* browser = ui::helpBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->window()->isVisible());
    EXPECT_EQ(browser->window()->windowTitle(), "Aide");
    // The browser shows the very file the desktop viewer was offered, as an absolute local URL.
    EXPECT_EQ(browser->source(), QUrl::fromLocalFile(QFileInfo(asked.first()).absoluteFilePath()));
    EXPECT_TRUE(browser->toPlainText().contains("Inventaire"));
    EXPECT_EQ(messages->count(), 0);

    // A second request shows the same window again.
    QWidget* first = browser->window();
    actions.handle(QStringLiteral("Mnu_HLP"));
    EXPECT_EQ(ui::helpBrowser()->window(), first);
}

TEST_F(Help, TheDesktopViewerIsUsedWhenThereIsOne)
{
    writeBytes(path("DADODIZI.html"), "<html><body>Aide</body></html>");
    int asked = 0;
    // When the viewer accepts the page, no help window is created.
    ui::setDesktopViewer([&](const QString&) { return ++asked, true; });
    shell::openHelp();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ui::helpBrowser(), nullptr);
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(Help, AMissingPageIsToldNotOpened)
{
    int asked = 0;
    // With no help page written, the viewer is never asked. The user gets one message that names
    // the missing file.
    ui::setDesktopViewer([&](const QString&) { return ++asked, false; });
    globals::Langue_Courante = -1;
    shell::openHelp();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(ui::helpBrowser(), nullptr);
    ASSERT_EQ(messages->count(), 1);
    EXPECT_TRUE(messages->last().text.startsWith("Fichier d'aide absent : "));
}

}  // namespace
