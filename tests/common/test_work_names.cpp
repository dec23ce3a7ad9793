// The names the file-safety work writes on the disk (common/file_safety/work_names.h): stored files, journals
// already written and the other program rely on each of them, so each is pinned here as it is
// made and as it is recognised, in every case the programs accept.
#include "common/file_safety/work_names.h"
#include "platform/db/db.h"
#include "platform/os/temporary_names.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The fixed moment carried by every stamped name below. Generation names write it as the date, an
// underscore and the time; kept names write it as fourteen digits with no separator.
const QDateTime kWhen(QDate(2025, 3, 14), QTime(15, 30, 0));

TEST(WorkNames, EachNameIsMadeAsStored)
{
    // One name per case: what it is, the name the code makes, and the name pinned on the disk.
    struct Case {
        const char* what;
        QString made;
        const char* expected;
    };
    // A taken name gets "_n" before its last suffix, as invent.mdb_3.old shows. A generation puts
    // its stamp between the stem and the extension and keeps the extension's case, while a kept
    // copy glues the stamp to the stem. The write's temporary spells its number in base 36: 35 ×
    // 36 + 1 = 1261 is "z1". The copy record spells its number as sixteen lowercase hex digits,
    // zero-filled.
    const Case cases[] = {
        {"new file", common::newFileFor("invent.mdb"), "invent.mdb.new"},
        {"kept original", common::oldFileFor("/p/Perm2026.MDB"), "/p/Perm2026.MDB.old"},
        {"kept original, taken", common::oldFileFor("invent.mdb", 3), "invent.mdb_3.old"},
        {"repaired copy", common::repairCopyFor("Redoreve.mdb"), "Redoreve.mdb.rep"},
        {"repaired copy, taken", common::repairCopyFor("Redoreve.mdb", 2), "Redoreve.mdb_2.rep"},
        {"engine's repair", QStringLiteral("invent.mdb") + QLatin1String(db::kRepairingSuffix), "invent.mdb.repair"},
        {"generation", common::generationName("invent.MDB", kWhen), "invent_20250314_153000.MDB"},
        {"kept copy", common::keptName("Perm2026.MDB", kWhen), "Perm202620250314153000.MDB"},
        {"journal set aside", common::keptName("remplace.jnl", kWhen), "remplace20250314153000.jnl"},
        {"swap journal", common::kSwapJournalName, "remplace.jnl"},
        {"archive record", common::kArchiveRecordName, "remplace.jnl"},
        {"leftovers told", common::kLeftoversMemoryName, "restes.jnl"},
        {"copy record", common::copyRecordName(0xabc), "copie-0000000000000abc.jnl"},
        {"archive built", common::archiveTemporaryFor("/cle/20261213.SVR"), "/cle/20261213.SVR.tmp"},
        {"former archive", common::archiveFormerFor("/p/ARCHIVES/20261213.QZV"), "/p/ARCHIVES/20261213.QZV.old"},
        {"copy's temporary", os::copyTemporaryTemplate("/p"), "/p/.copy-XXXXXX"},
        {"write's temporary", os::writeTemporaryPath("/p", 35 * 36 + 1), "/p/.write-z1"},
        {"work folder", common::kWorkFolderPrefix, ".travail-"},
    };
    // Each mismatch is tagged with its kind, so the failing row of the table is named.
    for (const Case& c : cases) EXPECT_EQ(c.made, QString::fromUtf8(c.expected)) << c.what;
}

TEST(WorkNames, EachNameIsRecognisedInTheCasesTheProgramsAccept)
{
    using Recognise = std::function<bool(const QString&)>;
    // Binding the base name gives every recogniser the same bool(const QString&) shape, so the
    // lambdas share one table with the free functions.
    const auto oldOf = [](const QString& n) { return common::isOldFileOf(n, "invent.mdb"); };
    const auto repOf = [](const QString& n) { return common::isRepairCopyOf(n, "invent.mdb"); };
    const auto generation = [](const QString& n) { return common::isGenerationOf(n, "invent.MDB"); };
    const auto kept = [](const QString& n) { return common::isKeptCopyOf(n, "Perm2026.MDB"); };
    struct Case {
        const char* what;
        Recognise recognise;
        const char* name;
        bool expected;
    };
    // Stored names match in any case. A taken number of two digits is accepted; one of seven
    // digits, or a letter, is refused. A generation needs its underscores and may end in "_n". A
    // kept copy's stamp must be a real moment, so month 13 is refused. A work folder needs exactly
    // six characters after its prefix, and a copy's temporary accepts either prefix with six.
    // Thirteen lowercase base-36 digits make a write's temporary, but fourteen digits or an
    // uppercase one do not. A copy record needs sixteen lowercase hex digits. An archive leftover
    // needs an eight-digit stem with .old or .tmp, in any case.
    const Case cases[] = {
        {"kept original", oldOf, "invent.mdb.old", true},
        {"kept original", oldOf, "INVENT.MDB.OLD", true},
        {"kept original", oldOf, "invent.mdb_12.old", true},
        {"kept original", oldOf, "invent.mdb_1234567.old", false},
        {"kept original", oldOf, "invent.mdb_x.old", false},
        {"kept original", oldOf, "invent.mdb.rep", false},
        {"repaired copy", repOf, "invent.mdb.rep", true},
        {"repaired copy", repOf, "Invent.mdb_2.REP", true},
        {"repaired copy", repOf, "invent.mdb.old", false},
        {"generation", generation, "INVENT_20250314_153000_2.mdb", true},
        {"generation", generation, "invent20250314153000.MDB", false},
        {"kept copy", kept, "perm202620250314153000_2.mdb", true},
        {"kept copy", kept, "Perm202620251399153000.MDB", false},
        {"work file", common::isWorkFileName, "Perm2026.MDB.repair", true},
        {"work file", common::isWorkFileName, "redoreve.mdb.rep-journal", true},
        {"work file", common::isWorkFileName, "INVENT.MDB-wal", true},
        {"work file", common::isWorkFileName, "invent.mdb.old", false},
        {"work file", common::isWorkFileName, "BCOMMAND.mdb", false},
        {"work folder", common::isWorkFolderName, ".travail-aB3xY9", true},
        {"work folder", common::isWorkFolderName, ".travail-aB3xY", false},
        {"work folder", common::isWorkFolderName, ".copy-aB3xY9", false},
        {"copy's temporary", common::isCopyTemporaryName, ".copy-aB3xY9", true},
        {"copy's temporary", common::isCopyTemporaryName, ".travail-09azAZ", true},
        {"copy's temporary", common::isCopyTemporaryName, ".copy-aB3xY9x", false},
        {"copy's temporary", common::isCopyTemporaryName, ".write-abc", false},
        {"write's temporary", os::isWriteTemporaryName, ".write-0123456789abc", true},
        {"write's temporary", os::isWriteTemporaryName, ".write-0123456789abcd", false},
        {"write's temporary", os::isWriteTemporaryName, ".write-Z", false},
        {"copy record", common::isCopyRecordName, "copie-0000000000000abc.jnl", true},
        {"copy record", common::isCopyRecordName, "copie-0000000000000ABC.jnl", false},
        {"copy record", common::isCopyRecordName, "copie-abc.jnl", false},
        {"archive leftover", common::isArchiveLeftoverName, "20261210.QZV.old", true},
        {"archive leftover", common::isArchiveLeftoverName, "20261213.svr.TMP", true},
        {"archive leftover", common::isArchiveLeftoverName, "20261210.QZV", false},
        {"archive leftover", common::isArchiveLeftoverName, "2026121.QZV.old", false},
    };
    // Each recogniser is called through std::function, and a failure names both the kind and the
    // name.
    for (const Case& c : cases) EXPECT_EQ(c.recognise(QString::fromUtf8(c.name)), c.expected) << c.what << ": " << c.name;
}

TEST(WorkNames, WhatANameCarries)
{
    // Drops a ".new" suffix in any case. It returns empty for a name without that suffix, and also
    // for BCOMMAND.mdb.new.
    EXPECT_EQ(common::targetOfNewFile("Perm2026.MDB.new"), "Perm2026.MDB");
    EXPECT_EQ(common::targetOfNewFile("INVENT.MDB.NEW"), "INVENT.MDB");
    EXPECT_EQ(common::targetOfNewFile("BCOMMAND.mdb.new"), "");
    EXPECT_EQ(common::targetOfNewFile("invent.mdb"), "");

    EXPECT_EQ(common::archiveOfFormer("20261210.QZV.old"), "20261210.QZV");
    EXPECT_EQ(common::archiveOfFormer("20261210.SVR.OLD"), "20261210.SVR");
    // Case is ignored by default; when asked to match case, ".OLD" no longer counts.
    EXPECT_EQ(common::archiveOfFormer("20261210.QZV.OLD", Qt::CaseSensitive), "");

    // Both stamped forms read back the same moment, while a name without a stamp gives an invalid
    // date-time.
    EXPECT_EQ(common::timeInBackupName("invent_20250314_153000_2.MDB"), kWhen);
    EXPECT_EQ(common::timeInBackupName("Perm202620250314153000.MDB"), kWhen);
    EXPECT_FALSE(common::timeInBackupName("invent.MDB").isValid());
    const std::optional<common::NameStamp> second = common::generationStamp("invent_20250314_153000_2.MDB", "invent.MDB");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->when, kWhen);
    // The "_2" ending is the stamp's number, and a kept name without an ending counts as number 1.
    EXPECT_EQ(second->number, 2);
    EXPECT_EQ(common::keptStamp("Perm202620250314153000.MDB", "Perm2026.MDB")->number, 1);
}

}  // namespace
