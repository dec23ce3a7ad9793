// The program folder (support/program_folder.h) of the library shell's tests, filled by the
// project's own code: the workgroup file and engine settings, the template from the schema, the
// hand-over file from its writer.
#pragma once

#include "common/state/globals.h"
#include "common/base/hooks.h"
#include "library/shell/handover.h"
#include "library/base/library_db.h"
#include "library/shell/startup.h"
#include "platform/db/db.h"
#include "platform/os/os.h"
#include "support/program_folder.h"
#include "support/rows.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace shelltest {

class ShellTest : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        // No message box may wait for a click in a test: any message not scripted by a test
        // is answered with its default button (guard_).
        ProgramFolderTest::SetUp();
        prog_ = programDir();
        sys_ = systemDir();
        db::createWorkgroupFile(prog_ + QStringLiteral("/system.mdw"), QStringLiteral("ADMIN"),
                                QStringLiteral("essai-biblio"));
        db::writeEngineSettings(sys_ + QStringLiteral("/QDL.INI"), QStringLiteral("essai-biblio"));
        lib::createLibraryDatabase(prog_ + QStringLiteral("/Srvane00.mdb"));
        handOver_.nomEtabF = QStringLiteral("Lycée des Essais");
        handOver_.ligne2EtabF = QStringLiteral("Rue des Tests");
        handOver_.wilayaF = QStringLiteral("BLIDA");
        handOver_.nomEtabA = QStringLiteral("ثانوية التجارب");
        handOver_.ligne2EtabA = QStringLiteral("شارع الاختبار");
        handOver_.wilayaA = QStringLiteral("البليدة");
        handOver_.anneeScolaire = 2020;
        handOver_.langue = -1;
        ASSERT_TRUE(lib::writeHandOverFile(sys_, handOver_));
        globals::Langue_Courante = 0;
        globals::Mode_Dialogue = 0;
        globals::Resolution_Changee = 0;
        globals::Chemin_Base.clear();
    }
    void TearDown() override
    {
        lib::Ferme_Base_Biblio();
        globals::Base_Temp.close();
        if (globals::Espace_Travail.isOpen() && globals::Espace_Travail.inTransaction())
            globals::Espace_Travail.rollback();
        for (const ui::MessageRecord& m : guard_->messages())
            std::fprintf(stderr, "unscripted message: %s\n", qPrintable(m.text));
        ProgramFolderTest::TearDown();
    }

    QString prog(const QString& name) const { return prog_ + QLatin1Char('/') + name; }
    QString base() const { return prog(QStringLiteral("Redoreve.mdb")); }

    // The start-up as the program runs it, with the two windows replaced by counters.
    lib::StartupResult start()
    {
        lib::Demarrage d({[this] { ++bascules_; }, [this] { ++initShown_; }});
        return d.run();
    }
    // A started program with its database open, messages of the start-up swallowed.
    void started()
    {
        ui::MessageInterceptor quiet;
        ASSERT_EQ(start(), lib::StartupResult::Ready);
    }

    // Statements and reads on a handle of their own, as another program would.
    static void run(const QString& path, const QString& sql, const QVariantList& params = {})
    {
        db::Workspace ws = db::Workspace::local();
        db::Database b = ws.openDatabase(path);
        b.execute(sql, params);
        b.close();
        ws.close();
    }
    static QVariantList column(const QString& path, const QString& sql)
    {
        QVariantList values;
        db::Workspace ws = db::Workspace::local();
        db::Database b = ws.openDatabase(path, true);
        db::Recordset rs = b.openRecordset(sql, db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            values << rs.field(0);
        rs.close();
        b.close();
        ws.close();
        return values;
    }
    // On the open Base_Principale.
    static void exec(const QString& sql, const QVariantList& params = {})
    {
        globals::Base_Principale.execute(sql, params);
    }
    static QVariantList values(const QString& sql)
    {
        QVariantList out;
        db::Recordset rs = globals::Base_Principale.openRecordset(sql, db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            out << rs.field(0);
        rs.close();
        return out;
    }
    static qint64 lastNum(const QString& table)
    {
        return values(QStringLiteral("select max(Num) from %1").arg(table)).value(0).toLongLong();
    }
    static int count(const QString& fromWhere, const QVariantList& params = {})
    {
        return testsupport::countRows(globals::Base_Principale, fromWhere, params);
    }
    // The first field of the statement's first row; null without a row.
    static QVariant field(const QString& sql, const QVariantList& params = {})
    {
        db::Recordset rs = globals::Base_Principale.openRecordset(sql, db::RecordsetType::Snapshot, params);
        return rs.eof() ? QVariant() : rs.field(0);
    }
    static QString slot(int i) { return globals::Tampon_Chaines[size_t(i)]; }
    // One column of a register's rows, as its grid shows them.
    template <typename Register, typename Cell>
    static QStringList shownColumn(const Register& r, Cell c)
    {
        QStringList out;
        for (int i = 0; i < r.count(); ++i)
            out << r.cellText(i, int(c));
        return out;
    }

    // The names this folder's tests know the common set-up by.
    std::unique_ptr<ui::MessageInterceptor>& guard_ = messages;
    QTemporaryDir& dir_ = dir;
    QList<int>& ends_ = endCodes;
    QString prog_, sys_;
    lib::HandOver handOver_;
    int bascules_ = 0;
    int initShown_ = 0;
};

}  // namespace shelltest
