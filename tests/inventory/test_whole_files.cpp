// The small files the inventory program rewrites whole, on a full disk: the former file stays
// byte for byte, nothing is left beside it, and the user is told as each writer tells it.
#include "shell_fixture.h"

#include "common/base/handover_file.h"
#include "common/base/language.h"
#include "inventory/shell/handover.h"
#include "inventory/shell/startup_dialogs.h"
#include "inventory/stock/movements_window.h"
#include "inventory/stock/stock_prints.h"
#include "support/file_size_limit.h"
#include "support/widgets.h"

#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

class WholeFiles;

struct WholeFileCase {
    const char* name;
    const char* file;    // in the program folder, or the system folder
    bool systemFolder;
    bool alternative;    // PRM_klvn.CFG delivered: the language goes to kelvan.INI
    std::function<void(WholeFiles&)> former;  // the program writes the file once
    std::function<void(WholeFiles&)> again;   // the user's step that rewrites it
    const char* told;
};

class WholeFiles : public ShellTest, public ::testing::WithParamInterface<WholeFileCase> {
public:
    QString fileOf(const WholeFileCase& c) const
    {
        return QDir(c.systemFolder ? systemDir() : programDir()).filePath(QString::fromLatin1(c.file));
    }
    static QByteArray read(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Hidden names: a temporary written beside a file would show here.
    static QStringList hiddenIn(const QString& folder)
    {
        return QDir(folder).entryList({".*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // A stand-in for the library program, so that its menu entry goes as far as the hand-over.
    void libraryDelivered()
    {
        QFile exe(path("Sorvane"));
        ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
        exe.write("#!/bin/sh\n");
        exe.close();
        exe.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile(path("Srvane00.mdb")).open(QIODevice::WriteOnly);
    }
    void signatories(const QString& second)
    {
        stock::MovementsWindow w(stock::Kind::Exit);
        ASSERT_TRUE(w.load());
        w.runCommand(4);
        testsupport::child<ui::TextBox>(&w, "Text3_2")->setText(second);
        w.runPrintPicture(1);
    }
};

TEST_P(WholeFiles, FullDiskLeavesTheFormerFileAndTellsIt)
{
    const WholeFileCase& c = GetParam();
    Delivery d;
    d.alternative = c.alternative;
    deliver(d);
    ASSERT_EQ(start(), shell::StartupResult::Ready);
    c.former(*this);
    const QString file = fileOf(c);
    const QByteArray before = read(file);
    ASSERT_FALSE(before.isEmpty()) << file.toStdString();
    const QStringList hidden = hiddenIn(QFileInfo(file).path());
    messages->clear();
    {
        // Room for no file of more than 2 bytes: every one of these is longer.
        testsupport::FileSizeLimit full(2);
        c.again(*this);
    }
    EXPECT_EQ(read(file), before);
    EXPECT_EQ(hiddenIn(QFileInfo(file).path()), hidden);
    QString told = QString::fromUtf8(c.told);
    told.replace(QStringLiteral("%1"), file);
    EXPECT_TRUE(hasMessage(told)) << told.toStdString();
}

const WholeFileCase kCases[] = {
    {"Signatories", "Dir_Data.TXT", false, false,
     [](WholeFiles& t) { t.signatories("M. Amrani"); },
     [](WholeFiles& t) { t.signatories("M. Benali"); },
     "Fichier Dir_Data.TXT non écrit"},
    {"ScreenResolution", "R_Ecran.TXT", false, false,
     [](WholeFiles&) { ASSERT_TRUE(shell::writeResolutionFile()); },
     [](WholeFiles&) { shell::runShutdown(); },
     "Fichier R_Ecran.TXT non écrit"},
    {"LanguageInTheSettingsFile", "trvl_crp.CFG", false, false,
     [](WholeFiles&) {},
     [](WholeFiles&) {
         globals::Langue_Courante = 1;
         shell::runShutdown();
     },
     "Langue non enregistrée : trvl_crp.CFG"},
    {"LanguageFile", "kelvan.INI", true, true,
     [](WholeFiles&) { ASSERT_TRUE(common::Ecrit_Langue_Ini()); },
     [](WholeFiles&) {
         globals::Langue_Courante = -globals::Langue_Courante;
         shell::runShutdown();
     },
     "Langue non enregistrée : kelvan.INI"},
    {"Password", "trvl_crp.CFG", false, false,
     [](WholeFiles&) {},
     [](WholeFiles&) {
         shell::PasswordChangeLogic change;
         EXPECT_EQ(change.save(1, "", "neuf", "neuf"), shell::PasswordChangeLogic::Result::WriteFailed);
     },
     "Ecriture impossible : %1"},
    {"HandOver", "SVN_1793.INI", true, false,
     [](WholeFiles& t) {
         t.libraryDelivered();
         ASSERT_TRUE(common::writeHandOverFile(common::handOverFolder(), common::handOverFromGlobals()));
     },
     [](WholeFiles&) {
         globals::Annee_Scolaire = 2030;
         EXPECT_FALSE(shell::mnu_sorvane());
     },
     "Ecriture impossible : %1"},
    {"SchoolYear", "Annee_Scolaire.INI", false, false,
     [](WholeFiles&) { ASSERT_TRUE(shell::saveSchoolYear("2023")); },
     [](WholeFiles&) {
         shell::A_S dialog;
         dialog.box()->setText("2024");
         dialog.validate();
     },
     "Ecriture impossible : %1"},
    {"Region", "A_Region.TXT", false, false,
     [](WholeFiles&) { ASSERT_TRUE(shell::Enregistre_Region(1)); },
     [](WholeFiles&) {
         shell::Form_R dialog;
         dialog.select(2);
         dialog.save();
     },
     "Ecriture impossible : %1"},
};

INSTANTIATE_TEST_SUITE_P(Inventory, WholeFiles, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WholeFileCase>& info) { return std::string(info.param.name); });

}  // namespace
