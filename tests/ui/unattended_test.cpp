// The run without a person: every window that shows is pictured, modal windows and message
// boxes never wait, and the main window ends through its own close.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QDialog>
#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "platform/ui/geometry.h"
#include "platform/ui/message.h"
#include "platform/ui/unattended.h"
#include "platform/ui/window.h"

using namespace ui;

namespace {

QStringList names(const QStringList& files)
{
    QStringList out;
    for (const QString& f : files)
        out << QFileInfo(f).fileName();
    return out;
}

// A modal window as the programs make them; `command` is its default command when set.
std::unique_ptr<Window> window(const QString& name, std::function<void(Window*)> command = {})
{
    auto w = std::make_unique<Window>();
    w->setObjectName(name);
    w->setSizeTwips(4800, 2900);
    if (command)
        w->setDefaultCommand([p = w.get(), command] { command(p); });
    return w;
}

struct ModalCase {
    const char* name;
    std::function<int()> show;  // shows the window(s) modally; returns the result
    int result;
    QStringList pictures;
    QSize windowSize;  // of the first picture, when known
};

const ModalCase kModalCases[] = {
    {"ClosedByUnloadWithoutDefaultCommand", [] { return window("Mecano2")->showModal(); }, 0,
     {"01-Mecano2.png"}, QSize(px(4800), px(2900))},
    {"DefaultCommandTakenInPlaceOfAPerson",
     [] { return window("A_Perm", [](Window* w) { w->unload(1); })->showModal(); }, 1, {"01-A_Perm.png"}, QSize(px(4800), px(2900))},
    // The command refuses with a message and leaves the window open: it is closed all the same.
    {"ClosedAfterADefaultCommandThatRefuses",
     [] {
         return window("A_Perm", [](Window*) {
                    message(QStringLiteral("Saisie incorrecte"), Buttons::Ok, Icon::Critical, QStringLiteral("ATTENTION"));
                })->showModal();
     },
     0, {"01-A_Perm.png", "02-message.png"}, QSize(px(4800), px(2900))},
    {"WindowOpenedFromAModalWindow",
     [] {
         auto outer = window("F_Arch33", [](Window* w) { w->unload(window("F_ecrase")->showModal() + 5); });
         return outer->showModal();
     },
     5, {"01-F_Arch33.png", "02-F_ecrase.png"}, QSize(px(4800), px(2900))},
    {"PlainDialogRejected",
     [] {
         QDialog d;
         d.setObjectName(QStringLiteral("QPrintDialog"));
         d.setResult(QDialog::Accepted);
         return d.exec();
     },
     QDialog::Rejected, {"01-QPrintDialog.png"}, QSize()},
};

class UnattendedModal : public ::testing::TestWithParam<ModalCase> {};

TEST_P(UnattendedModal, PicturedThenClosedWithoutWaiting)
{
    const ModalCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    UnattendedRun run(dir.filePath(QStringLiteral("shots/el")));
    EXPECT_EQ(c.show(), c.result);
    QStringList expected;
    for (const QString& p : c.pictures)
        expected << QStringLiteral("el-") + p;
    EXPECT_EQ(names(run.pictures()), expected);
    // The window as laid out (the program's windows have a fixed size).
    const QImage first(run.pictures().value(0));
    ASSERT_FALSE(first.isNull());
    if (c.windowSize.isValid()) {
        EXPECT_EQ(first.size(), c.windowSize);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UnattendedModal, ::testing::ValuesIn(kModalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Unattended, MessageBoxesTakeTheirDefaultButtonAndArePictured)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A prefix that names a folder: the pictures go inside it.
    UnattendedRun run(dir.filePath(QStringLiteral("shots/")));
    EXPECT_EQ(message(QStringLiteral("Veuiller Confirmer Fin de Travail !!"), Buttons::YesNo), Answer::Yes);
    EXPECT_EQ(message(QStringLiteral("Remplacer la base par sa sauvegarde ?"), Buttons::YesNoDefaultNo), Answer::No);
    EXPECT_EQ(message(QStringLiteral("تأكـيد  انـتهاء  الـحـصـة"), Buttons::YesNoCancel), Answer::Yes);
    EXPECT_EQ(message(QStringLiteral("Supprimer ?"), Buttons::OkCancel), Answer::Ok);
    ASSERT_EQ(names(run.pictures()),
              QStringList({"01-message.png", "02-message.png", "03-message.png", "04-message.png"}));
    for (const QString& p : run.pictures()) {
        EXPECT_EQ(QFileInfo(p).absolutePath(), QFileInfo(dir.filePath(QStringLiteral("shots"))).absoluteFilePath());
        const QImage image(p);
        EXPECT_GT(image.width(), 100) << p.toStdString();
        EXPECT_GT(image.height(), 50) << p.toStdString();
    }
}

// A main window whose close is the program's shut-down: it may accept or refuse it. The
// programs run it in the application's event loop, as here.
class MainWindow : public QMainWindow {
public:
    explicit MainWindow(bool acceptsClose) : accepts_(acceptsClose)
    {
        setObjectName(QStringLiteral("Form1"));
        label_ = new QLabel(QStringLiteral("Inventaire"), this);
        setCentralWidget(label_);
        resize(400, 300);
    }
    void switchLanguage()
    {
        ++switches;
        label_->setText(label_->text() == QLatin1String("Inventaire") ? QStringLiteral("الجرد") : QStringLiteral("Inventaire"));
    }
    QString caption() const { return label_->text(); }
    int switches = 0;
    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        ++closeRequests;
        if (!accepts_) {
            e->ignore();
            return;
        }
        e->accept();
        QCoreApplication::exit(0);
    }

private:
    bool accepts_;
    QLabel* label_;
};

TEST(Unattended, MainWindowPicturedInBothLanguagesThenClosedAsTheWindowSystemWould)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    UnattendedRun run(dir.filePath(QStringLiteral("el")));
    MainWindow main(true);
    run.setMainWindow(&main, [&main] { main.switchLanguage(); });
    main.show();
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(main.closeRequests, 1);
    EXPECT_FALSE(main.isVisible());
    // Switched and switched back: the window ends in the language it had.
    EXPECT_EQ(main.switches, 2);
    EXPECT_EQ(main.caption(), QStringLiteral("Inventaire"));
    ASSERT_EQ(names(run.pictures()), QStringList({"el-01-Form1.png", "el-02-Form1.png"}));
    EXPECT_NE(QImage(run.pictures()[0]), QImage(run.pictures()[1]));
}

TEST(Unattended, MainWindowThatStaysOpenEndsTheRunWithCodeOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    UnattendedRun run(dir.filePath(QStringLiteral("el")));
    MainWindow main(false);
    run.setMainWindow(&main);
    main.show();
    EXPECT_EQ(QApplication::exec(), 1);
    EXPECT_EQ(main.closeRequests, 1);
    EXPECT_EQ(names(run.pictures()), QStringList({"el-01-Form1.png"}));
    main.hide();
}

TEST(Unattended, OnlyTheScreenshotOptionAsksForIt)
{
    EXPECT_EQ(UnattendedRun::fromCommandLine({QStringLiteral("Sorvane"), QStringLiteral("VVW_9970")}), nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto run = UnattendedRun::fromCommandLine(
        {QStringLiteral("Sorvane"), QStringLiteral("VVW_9970"), QStringLiteral("--screenshot"), dir.filePath(QStringLiteral("s"))});
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(message(QStringLiteral("q"), Buttons::YesNo), Answer::Yes);
    EXPECT_EQ(names(run->pictures()), QStringList({"s-01-message.png"}));
}

}  // namespace
