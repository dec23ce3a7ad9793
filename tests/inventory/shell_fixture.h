// The program folder (support/program_folder.h) filled with what the set-up delivers (workgroup
// file and engine settings, settings file, template database) by the project's own code; the
// display changes recorded.
#pragma once

#include "common/state/globals.h"
#include "common/base/hooks.h"
#include "common/base/invent_db.h"
#include "common/base/password.h"
#include "common/base/schema.h"
#include "common/base/settings.h"
#include "inventory/shell/passwords.h"
#include "inventory/shell/resolution.h"
#include "inventory/shell/startup.h"
#include "inventory/shell/school_year.h"
#include "platform/db/db.h"
#include "support/program_folder.h"
#include "support/today.h"

#include <QDir>
#include <QFile>

#include <utility>
#include <vector>

struct Delivery {
    bool workgroup = true;
    bool settings = true;      // trvl_crp.CFG
    bool alternative = false;  // PRM_klvn.CFG
    bool templateDb = true;    // invent00.mdb
    QString password;          // level 1
    QString password2;         // level 2
    int16_t language = -1;
    QString wilaya = QStringLiteral("BLIDA");
};

// The first fiscal year typed at a first start: a year of its own, not the clock's, so that a
// test reads the same year whatever day it runs.
inline constexpr int kFirstYear = 2025;

class ShellTest : public testsupport::ProgramFolderTest {
public:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        resetGlobals();
        shell::setResolutionChanger([this](int w, int h) {
            displayChanges.emplace_back(w, h);
            return !displayRefuses;
        });
    }
    void TearDown() override
    {
        resetGlobals();
        common::setPasswordPromptHook({});
        shell::setLevelPrompt({});
        shell::setResolutionChanger({});
        ProgramFolderTest::TearDown();
    }

    static void resetGlobals()
    {
        using namespace globals;
        common::Ferme_Base_Invent();
        common::Ferme_Base_Exercice();
        Espace_Travail.close();
        Rs_ParaPerm = db::Recordset();
        Bloc_Cfg = {};
        Chemin_Cfg.clear();
        Langue_Courante = 1;
        Region_Alger = 1;
        Mode_Alger = 0;
        Annee_Debut = Decalage_Annee = Annee_Scolaire = 0;
        Exercice_Initial = Decalage_Exercice = Annee_Exercice = 0;
        Dernier_Exercice = 1;
        Mode_Dialogue = 0;
        Repertoire_Windows.clear();
        Chemin_Base.clear();
        Chemin_Base_Exercice.clear();
        Resolution_Changee = 0;
    }

    bool exists(const QString& name) const { return QFile::exists(path(name)); }

    // The files a set-up puts in a new program folder.
    void deliver(const Delivery& d = Delivery())
    {
        if (d.workgroup) {
            db::createWorkgroupFile(path("system.mdw"), "ADMIN", "K7PQ2XWM");
            db::writeEngineSettings(QDir(systemDir()).filePath("QDL.INI"), "K7PQ2XWM");
        }
        if (d.settings) {
            std::array<QString, 17> fields;
            fields[1] = "Lycee des Oliviers";
            fields[3] = "Route de la Gare";
            fields[4] = d.wilaya;
            fields[9] = "ثانوية الزيتون";
            fields[11] = "طريق المحطة";
            fields[12] = "البليدة";
            const QString cfg = path("trvl_crp.CFG");
            ASSERT_TRUE(common::writeIdentity(cfg, fields));
            ASSERT_TRUE(common::writeLanguageRecord(cfg, d.language));
            // Few iterations: the tests check the flow, not the hash's cost.
            ASSERT_TRUE(common::writeCfgRecord(cfg, 1, common::Encode_Mot_Passe(d.password, 1000)));
            ASSERT_TRUE(common::writeCfgRecord(cfg, 2, common::Encode_Mot_Passe(d.password2, 1000)));
        }
        if (d.alternative) {
            const QString prm = path("PRM_klvn.CFG");
            const QString texts[] = {"", "", "Lycee du Port", "Rue de la Mer", d.wilaya, "ثانوية الميناء", "شارع البحر", "وهران"};
            for (int r = 1; r <= 11; ++r)
                ASSERT_TRUE(common::writePrmRecord(prm, r, common::encodePrm(r <= 7 ? texts[r] : QString())));
        }
        if (d.templateDb)
            schema::buildTemplate(path("invent00.mdb"));
    }

    // Runs the start-up; the first fiscal year, when asked, is `initialYear` typed in A_Perm.
    shell::StartupResult start(const QString& initialYear = QString::number(kFirstYear))
    {
        shell::StartupHooks hooks;
        hooks.initialYear = [this, initialYear] {
            ++initialYearAsked;
            return initialYear.isEmpty() ? false : shell::savePermYear(initialYear);
        };
        return shell::runStartup(hooks);
    }

    // The password prompt answers with these entries in turn, through the prompt's own logic.
    void promptWith(const QStringList& entries)
    {
        common::setPasswordPromptHook([this, entries] { return scripted(1, entries) == shell::PromptOutcome::Accepted; });
    }
    shell::PromptOutcome scripted(int level, const QStringList& entries)
    {
        ++prompts;
        shell::PasswordPromptLogic logic(level);
        for (const QString& e : entries) {
            switch (logic.submit(e)) {
            case shell::PasswordPromptLogic::Result::Accepted: return shell::PromptOutcome::Accepted;
            case shell::PasswordPromptLogic::Result::Refused: return shell::PromptOutcome::Refused;
            case shell::PasswordPromptLogic::Result::Again: break;
            }
        }
        return shell::PromptOutcome::Cancelled;  // the entries ran out: the user cancelled
    }

    bool hasMessage(const QString& text) const
    {
        for (const auto& m : messages->messages())
            if (m.text.contains(text))
                return true;
        return false;
    }

    int prompts = 0;
    int initialYearAsked = 0;
    std::vector<std::pair<int, int>> displayChanges;
    // The day the test began, for what the start-up takes from the clock.
    const testsupport::Today today;
    bool displayRefuses = false;  // the display refuses every size
};
