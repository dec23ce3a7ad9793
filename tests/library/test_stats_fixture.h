// The started library program with a small lending history for the statistics: three classes
// listed 4AM, 1AS, 2AS; pupils of both sexes (one of them removed), a teacher; titles of two
// themes and three languages; loans on both sides of month ends and of the leap day of 2024,
// open and returned.
#pragma once

#include "test_loans_fixture.h"

#include "common/window_designs/print.h"
#include "platform/report/report.h"

#include <QDir>
#include <QFileInfo>

class StatsTest : public LoansTest {
protected:
    inline static const QStringList kTemplates = {
        QStringLiteral("retard_A.RPT"), QStringLiteral("retard_f.rpt"), QStringLiteral("Reg_Sor_A.RPT"),
        QStringLiteral("El_LI_f.rpt"),  QStringLiteral("Li_El_A.RPT"),  QStringLiteral("Li_El_f.rpt"),
        QStringLiteral("Fi_Liv_a.RPT"), QStringLiteral("fich_a.rpt"),   QStringLiteral("lis_fi_a.RPT"),
        QStringLiteral("El_LI_a.rpt")};

    void SetUp() override
    {
        LoansTest::SetUp();
        const QDir templates(QString::fromUtf8(ECOLE_TEMPLATE_DIR));
        for (const QString& name : kTemplates)
            ASSERT_TRUE(QFile::copy(templates.filePath(name), prog(name)));
        exec(QStringLiteral("update Classes set Ordre = Num"));
        // Pupils: E1 boy and E2 girl of 4AM, E3 girl (removed) and E4 boy of 1AS; P1 a teacher.
        addSubscriber({.carte = "E1", .nom = "BENALI", .prenom = "Amine", .classe = 1, .sexe = 0});
        addSubscriber({.carte = "E2", .nom = "HADDAD", .prenom = "Sara", .classe = 1, .sexe = 1});
        addSubscriber({.carte = "E3", .nom = "AMRANI", .prenom = "Lina", .classe = 2, .suppr = true, .sexe = 1});
        addSubscriber({.carte = "E4", .nom = "ZITOUNI", .prenom = "Omar", .classe = 2, .sexe = 0});
        addSubscriber({.carte = "P1", .nom = "KACI", .prenom = "Karim", .proffession = 1, .sexe = 0});
        addTitle(QStringLiteral("T1"), QStringLiteral("Les Misérables"), 2, hugo, roman, 0);
        addTitle(QStringLiteral("T2"), QStringLiteral("La Peste"), 2, camus, histoire, 1);
        addTitle(QStringLiteral("T3"), QStringLiteral("Sans thème"), 1, -1, -1, 2);
        exec(QStringLiteral("update Auteurs set A_auteurs = ? where Num = ?"), {QStringLiteral("هوغو"), hugo});
        // 1: E1 on the last day of January, returned.
        lend("E1", "T1", {2024, 1, 31}, 14, true, 0, 0, 1, roman, 0);
        // 2: E2 on the first of February, open.
        lend("E2", "T2", {2024, 2, 1}, 14, false, 1, 0, 1, histoire, 1);
        // 3 and 4: the leap day, E3 (removed since) open, E4 returned.
        lend("E3", "T1", {2024, 2, 29}, 14, false, 1, 0, 2, roman, 0);
        lend("E4", "T3", {2024, 2, 29}, 14, true, 0, 0, 2, -1, 2);
        // 5: the teacher on the first of March, open.
        lend("P1", "T2", {2024, 3, 1}, 21, false, 0, 1, -1, histoire, 1);
        // 6: E1, a call number of no title, due on the leap day.
        lend("E1", "X9", {2024, 2, 15}, 14, false, 0, 0, 1, -1, 3);
        // 7: E4 on the last day of February 2023, long overdue.
        lend("E4", "T1", {2023, 2, 28}, 14, false, 0, 0, 2, roman, 0);
    }

    static void lend(const char* carte, const char* cote, const QDate& date, int days, bool returned, int sexe,
                     int proffession, int classe, qint64 theme, int langue)
    {
        exec(QStringLiteral("insert into pret (carte, cote, date_pret, Date_rest, date_rest_eff, restitution, Sexe,"
                            " proffession, num_classe, num_Theme, Langue) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {QString::fromLatin1(carte), QString::fromLatin1(cote), date, date.addDays(days),
              returned ? QVariant(date.addDays(5)) : QVariant(), returned, sexe, proffession, classe, theme, langue});
    }

    // The laid-out print of a template of the program folder, as the engine builds it.
    static report::Document built(const QString& templ, const report::Selection& selection = {})
    {
        return report::build(common::templatePath(templ), globals::Chemin_Base, selection);
    }
    static QString textes(const char* field)
    {
        db::Recordset t = globals::Base_Principale.openRecordset(QStringLiteral("textes"));
        const QString v = t.text(QString::fromLatin1(field));
        t.close();
        return v;
    }
    // Tempon3 as written, in the order written: M1, then M2 up to `last`.
    static QStringList scratch(int last)
    {
        QStringList out;
        db::Recordset rs = globals::Base_Principale.openRecordset(QStringLiteral("select * from Tempon3 order by rowid"));
        for (; !rs.eof(); rs.moveNext()) {
            QStringList row{rs.text("M1")};
            for (int m = 2; m <= last; ++m)
                row << QString::number(rs.field(QStringLiteral("M%1").arg(m)).toDouble());
            out << row.join(u'|');
        }
        rs.close();
        return out;
    }
    QString pdf(const QString& name) const { return QDir(dir.path()).filePath(name); }
};
