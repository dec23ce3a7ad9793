// The layout of the inventory databases (invent00.mdb, invent.mdb, Perm<year>.MDB) as code:
// one DDL statement per table at the current layout, the layout that preceded the six tables
// the upgrades create (kept to build old files for the upgrade tests), and the rows the
// template ships: one empty `textes` row and the nomenclature of sections and sub-sections.
#pragma once

#include "platform/db/db.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace schema {

struct Section {
    int num;  // stable key (clas_des.Num)
    const char* code;
    const char* denom;
    const char* a_denom;
};
struct SubSection {
    int num;  // stable key (s_Cla_Des.Num)
    int code_s_cla;
    int code_cla;  // Num of its section
    const char* denom;
    const char* a_denom;
};
const std::vector<Section>& sections();
const std::vector<SubSection>& subSections();

// Names of every table of the current layout, in creation order.
QStringList currentTables();
// The CREATE TABLE statement of one table at the current layout; empty when unknown.
QString createStatement(const QString& table);

// Width of the ch1..ch23 texts of `textes`: the amount-in-words lines are 68 characters.
constexpr int TextesWidth = 120;

// Creates every table of the current layout in an empty database (ParaPerm included, empty).
void createCurrentLayout(db::Database& database);
// Creates the layout that preceded clas_des, s_Cla_Des, desi_per, Famille, Permanent and
// utilisateurs: none of those six, no designat.Code_S_Cla, no ParaPerm, Tempon1 of five fields.
void createEarlierLayout(db::Database& database);
// Adds the empty `textes` row (when the table has none).
void addTextesRow(db::Database& database);
// Writes the sections and sub-sections with their keys into empty tables.
void addNomenclature(db::Database& database);
// Makes the template invent00.mdb at `path` (which must not exist): current layout, the
// textes row and the nomenclature, in one transaction.
void buildTemplate(const QString& path);

}  // namespace schema
