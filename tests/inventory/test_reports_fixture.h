// The register's program folder (test_register_fixture.h) with the templates of the general
// inventory reports, a school year, designations placed in sub-sections of the shipped
// nomenclature, a second state and the readers the report tests share.
#pragma once

#include "test_register_fixture.h"

#include "common/window_designs/print.h"
#include "platform/report/report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

class ReportsFixture : public RegisterFixture {
protected:
    static QStringList reportTemplates()
    {
        return {"p_sal.RPT", "p_salf.rpt", "perma.rpt",     "perma_a.RPT",  "reg_pe_F.RPT",
                "mat_num_A.RPT", "mat_num_f.rpt", "rec_ar_A.RPT", "rec_ar_f.rpt"};
    }

    void SetUp() override
    {
        RegisterFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(copyTemplates(reportTemplates()));
        globals::Annee_Scolaire = 2023;
        addReferences();
        // Chairs and tables in the sub-section "Chaises et bancs" (2) of section 1; a computer
        // in "Ordinateurs" (5) of section 2.
        base().execute("update designat set Code_S_Cla = 2");
        ordinateur = add("designat", "designation, a_designation, Code_S_Cla", {"Ordinateur", QString::fromUtf8("حاسوب"), 5});
        use = add("etats", "etat, a_etat", {"Usé", QString::fromUtf8("مستعمل")});
    }

    // An item in service with its own assignment, state, remarks and serial number.
    qint64 addFull(int number, const QString& entry, qint64 designation, qint64 assignment, qint64 state,
                   const QString& obs = {}, const QString& aObs = {}, const QString& serial = {})
    {
        return add("lignes",
                   "n_inscri, date_entree, designation, Origine, affectation, etat, fournisseur, prix, suppr,"
                   " obs, a_obs, num_serie, Sortie",
                   {number, db::dateParam(entry), designation, achat, assignment, state, -1, 1500.0, false, obs, aObs,
                    serial, 0});
    }

    // Row 1 of `textes`, one field.
    static QVariant textes(const QString& field)
    {
        db::Recordset rs = base().openRecordset("select * from textes", db::RecordsetType::Snapshot);
        return rs.eof() ? QVariant() : rs.field(field);
    }
    // The rows of a scratch table in the order they were written, the named fields joined by "|".
    static QStringList scratch(const QString& table, const QStringList& fields)
    {
        QStringList rows;
        db::Recordset rs =
            base().openRecordset("select " + fields.join(',') + " from " + table + " order by rowid", db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (const QString& f : fields)
                cells << (rs.field(f).isNull() ? QStringLiteral("<null>") : rs.text(f));
            rows << cells.join('|');
        }
        return rows;
    }
    // The lines of a template printed on the program folder's main database, in a language
    // (-1 French, 1 Arabic) as the program hands it.
    QString built(const QString& name, const report::Selection& selection = {}, std::int16_t language = -1) const
    {
        return report::build(path(name), globals::Chemin_Base, selection, common::printOptions(language)).text();
    }
    QString pdf(const QString& name) const { return dir.filePath(name); }

    qint64 ordinateur = 0, use = 0;
};
