/*
 * Holds the current table layout of the inventory database as create statements, the fixed
 * nomenclature of sections and sub-sections, and the steps that build a new template file from
 * them. currentTables, createStatement, createCurrentLayout and createEarlierLayout all walk the
 * single list in tables(), so a table added there reaches each of them. buildTemplate runs
 * createCurrentLayout, addTextesRow and addNomenclature in that order inside one transaction,
 * since the inserts need the tables to exist.
 */
#include "common/base/schema.h"

#include <QVariantList>
#include <utility>

namespace schema {

namespace {

// Key clause shared by every record table.
const QString kKey = QStringLiteral(" Num COUNTER CONSTRAINT MaCle PRIMARY KEY");

// Gives ch1 to ch23, each a TEXT of TextesWidth, then the dates D1 and D2, ready to go between the
// parentheses of the textes statement.
QString textesColumns() {
    QString cols;
    for (int i = 1; i <= 23; ++i)
        cols += QStringLiteral("ch%1 TEXT(%2), ").arg(i).arg(TextesWidth);
    return cols + QStringLiteral("D1 DATE, D2 DATE");
}

// Current layout. Column order of the six tables is the order the upgrades create them in
// (desi_per.Unite last because it is appended; designat.Code_S_Cla likewise).
const std::vector<std::pair<QString, QString>>& tables() {
    // Built once, on the first call. Tables that open with the key use kKey.mid(1) to drop its
    // leading space. The later tables put kKey after a comma, so the key is their last column or,
    // for desi_per, the one just before Unite. Paraperm, Tempon1, Tempon2 and textes have no Num
    // key.
    static const std::vector<std::pair<QString, QString>> t = {
        {"lignes",
         "CREATE TABLE lignes (" + kKey.mid(1) +
             ", n_inscri SMALLINT, date_entree DATE, designation SMALLINT, Origine SMALLINT,"
             " affectation SMALLINT, etat SMALLINT, fournisseur SMALLINT, prix DOUBLE,"
             " num_serie TEXT(50), obs TEXT(50), a_obs TEXT(50), suppr YESNO, date_sortie DATE,"
             " Sortie SMALLINT DEFAULT 0)"},
        {"designat",
         "CREATE TABLE designat (" + kKey.mid(1) +
             ", designation TEXT(30), a_designation TEXT(30), Code_S_Cla INTEGER)"},
        {"origine", "CREATE TABLE origine (" + kKey.mid(1) + ", Origine TEXT(50), A_Origine TEXT(50))"},
        {"Affect",
         "CREATE TABLE Affect (" + kKey.mid(1) + ", affectation TEXT(30), a_affectation TEXT(30))"},
        {"sortie", "CREATE TABLE sortie (" + kKey.mid(1) + ", Sortie TEXT(50), A_sortie TEXT(50))"},
        {"etats", "CREATE TABLE etats (" + kKey.mid(1) + ", etat TEXT(50), a_etat TEXT(50))"},
        {"classes", "CREATE TABLE classes (" + kKey.mid(1) + ", classe TEXT(50), A_classe TEXT(50))"},
        {"fournisseurs",
         "CREATE TABLE fournisseurs (" + kKey.mid(1) +
             ", code TEXT(10), etab TEXT(50), nom TEXT(30), prenom TEXT(30), adresse TEXT(50),"
             " RC TEXT(30), [If] TEXT(30), compte TEXT(30), telephone TEXT(20), A_nom TEXT(30),"
             " A_prenom TEXT(30), A_etab TEXT(50), A_adresse TEXT(50), suppr YESNO)"},
        {"textes", "CREATE TABLE textes (" + textesColumns() + ")"},
        {"Tempon1",
         "CREATE TABLE Tempon1 (num_sal TEXT(50), design TEXT(90), nombre TEXT(20),"
         " etat TEXT(50), numero TEXT(20), Obs TEXT(50))"},
        {"Tempon2", "CREATE TABLE Tempon2 ([Date] DATE, qantite INTEGER, sens_sortie TEXT(50))"},
        {"Salles", "CREATE TABLE Salles (" + kKey.mid(1) + ", salle TEXT(30), a_salle TEXT(30))"},
        {"Auteurs", "CREATE TABLE Auteurs (" + kKey.mid(1) + ", Auteurs TEXT(30), A_auteurs TEXT(30))"},
        {"Themes", "CREATE TABLE Themes (" + kKey.mid(1) + ", Themes TEXT(30), A_themes TEXT(30))"},
        {"Editeurs",
         "CREATE TABLE Editeurs (" + kKey.mid(1) + ", Editeurs TEXT(30), A_Editeurs TEXT(30))"},
        {"Collections",
         "CREATE TABLE Collections (" + kKey.mid(1) + ", Collections TEXT(30), A_Collections TEXT(30))"},
        {"Langues", "CREATE TABLE Langues (" + kKey.mid(1) + ", Langues TEXT(30), A_Langues TEXT(30))"},
        {"cond_pret",
         "CREATE TABLE cond_pret (" + kKey.mid(1) +
             ", Duree_Eleve SMALLINT, Max_Eleve SMALLINT, Duree_Enseignant SMALLINT,"
             " Max_Enseignant SMALLINT)"},
        {"clas_des",
         "CREATE TABLE clas_des ( code text(3), denom text(30),a_denom text(30), " + kKey + ");"},
        {"desi_per",
         "CREATE TABLE desi_per ( desi text(30), a_desi text(30), famille SMALLINT, " + kKey +
             ", Unite TEXT(10));"},
        {"Famille", "CREATE TABLE Famille ( fam text(30), a_fam text(30), " + kKey + ");"},
        {"s_Cla_Des",
         "CREATE TABLE s_Cla_Des ( Code_S_cla SMALLINT,Code_Cla SMALLINT, Denom text(90),"
         " A_Denom text(90), " + kKey + ");"},
        {"Permanent",
         "CREATE TABLE Permanent ( [date] DATE, designation SMALLINT, origine SMALLINT, "
         " fournisseur SMALLINT, Prix DOUBLE , Qte SINGLE, N_BC INTEGER, N_facture INTEGER,"
         " E_S YESNO, Suppr YESNO, Service SMALLINT, N_bon_Sortie INTEGER, " + kKey + ");"},
        {"utilisateurs",
         "CREATE TABLE utilisateurs ( Nom TEXT(30), PreNom TEXT(30), A_Nom TEXT(30),"
         " A_PreNom TEXT(30), [Date_Entree] DATE, [Date_Sortie] DATE, Fonction SMALLINT,"
         " Droit SMALLINT, Cause_Sortie SMALLINT,code TEXT(5),mdp TEXT(10), " + kKey + ");"},
        {"Paraperm", "CREATE TABLE Paraperm (P_INI SMALLINT DEFAULT 0, P_Decalage SMALLINT DEFAULT 0)"},
    };
    return t;
}

}  // namespace

const std::vector<Section>& sections() {
    // The eight sections go into clas_des with these Num values, which the Code_Cla of each
    // sub-section below refers to.
    static const std::vector<Section> s = {
        {1, "MOB", "Mobilier scolaire", "الأثاث المدرسي"},
        {2, "INF", "Matériel informatique", "العتاد الإعلامي"},
        {3, "LAB", "Matériel de laboratoire", "عتاد المخبر"},
        {4, "SPO", "Matériel de sport", "العتاد الرياضي"},
        {5, "BUR", "Matériel de bureau", "عتاد المكتب"},
        {6, "CUI", "Matériel de cuisine", "عتاد المطبخ"},
        {7, "AUD", "Matériel audiovisuel", "العتاد السمعي البصري"},
        {8, "ENT", "Entretien et outillage", "الصيانة و العتاد"},
    };
    return s;
}

const std::vector<SubSection>& subSections() {
    // In this table each code_s_cla is its code_cla times 100 plus its rank within the section,
    // for example 203 for the third sub-section of section 2. Num runs from 1 to 21 in table
    // order.
    static const std::vector<SubSection> s = {
        {1, 101, 1, "Tables et bureaux d'élèves", "طاولات و مكاتب التلاميذ"},
        {2, 102, 1, "Chaises et bancs", "الكراسي و المقاعد"},
        {3, 103, 1, "Armoires et rayonnages", "الخزائن و الرفوف"},
        {4, 104, 1, "Tableaux muraux", "السبورات"},
        {5, 201, 2, "Ordinateurs", "الحواسيب"},
        {6, 202, 2, "Imprimantes et scanners", "الطابعات و الماسحات الضوئية"},
        {7, 203, 2, "Matériel de réseau", "عتاد الشبكة"},
        {8, 301, 3, "Verrerie", "الأواني الزجاجية"},
        {9, 302, 3, "Instruments de mesure", "أدوات القياس"},
        {10, 303, 3, "Microscopes et optique", "المجاهر و البصريات"},
        {11, 401, 4, "Ballons et filets", "الكرات و الشباك"},
        {12, 402, 4, "Agrès de gymnastique", "أجهزة الجمباز"},
        {13, 501, 5, "Machines de bureau", "آلات المكتب"},
        {14, 502, 5, "Classement et archivage", "الترتيب و الأرشفة"},
        {15, 601, 6, "Appareils de cuisson", "أجهزة الطهي"},
        {16, 602, 6, "Réfrigération", "أجهزة التبريد"},
        {17, 603, 6, "Vaisselle et ustensiles", "الأواني و أدوات المطبخ"},
        {18, 701, 7, "Projecteurs et écrans", "أجهزة العرض و الشاشات"},
        {19, 702, 7, "Sonorisation", "أجهزة الصوت"},
        {20, 801, 8, "Produits et matériel de nettoyage", "أدوات التنظيف"},
        {21, 802, 8, "Outillage", "العدة و الأدوات"},
    };
    return s;
}

QStringList currentTables() {
    QStringList names;
    // Names come in creation order, the same order createCurrentLayout uses.
    for (const auto& [name, ddl] : tables()) names << name;
    return names;
}

QString createStatement(const QString& table) {
    // Matching ignores case, so "AFFECT" finds Affect; an unknown name gives a null QString.
    for (const auto& [name, ddl] : tables())
        if (name.compare(table, Qt::CaseInsensitive) == 0) return ddl;
    return {};
}

void createCurrentLayout(db::Database& database) {
    // Statements run one by one in the order of tables() and have no transaction of their own;
    // buildTemplate supplies one.
    for (const auto& [name, ddl] : tables()) database.execute(ddl);
}

void createEarlierLayout(db::Database& database) {
    // The seven tables that later upgrades add are skipped. designat and Tempon1 are made without
    // the Code_S_Cla and Obs columns those upgrades append, and the 16 other tables take their
    // current statement, so 18 tables are made in all.
    static const QStringList added = {"clas_des", "s_Cla_Des", "desi_per", "Famille",
                                      "Permanent", "utilisateurs", "Paraperm"};
    for (const auto& [name, ddl] : tables()) {
        if (added.contains(name, Qt::CaseInsensitive)) continue;
        if (name == QLatin1String("designat"))
            database.execute("CREATE TABLE designat (" + kKey.mid(1) +
                             ", designation TEXT(30), a_designation TEXT(30))");
        else if (name == QLatin1String("Tempon1"))
            database.execute("CREATE TABLE Tempon1 (num_sal TEXT(50), design TEXT(90),"
                             " nombre TEXT(20), etat TEXT(50), numero TEXT(20))");
        else
            database.execute(ddl);
    }
}

void addTextesRow(db::Database& database) {
    db::Recordset rs = database.openRecordset(QStringLiteral("textes"), db::RecordsetType::Dynaset);
    // eof and bof together mean the table has no row. Only then is one row inserted, so calling
    // this again adds nothing.
    const bool empty = rs.eof() && rs.bof();
    rs.close();
    if (empty) database.execute(QStringLiteral("INSERT INTO textes (ch1) VALUES (?)"), {QString()});
}

void addNomenclature(db::Database& database) {
    // Num is bound explicitly so the keys match the section numbers the sub-sections point to,
    // which means this is meant for a database whose two tables are still empty. Texts are decoded
    // from UTF-8, which the Arabic names need.
    for (const Section& s : sections())
        database.execute(QStringLiteral("INSERT INTO clas_des (Num, code, denom, a_denom) VALUES (?, ?, ?, ?)"),
                         {s.num, QString::fromUtf8(s.code), QString::fromUtf8(s.denom),
                          QString::fromUtf8(s.a_denom)});
    for (const SubSection& s : subSections())
        database.execute(
            QStringLiteral("INSERT INTO s_Cla_Des (Num, Code_S_cla, Code_Cla, Denom, A_Denom) VALUES (?, ?, ?, ?, ?)"),
            {s.num, s.code_s_cla, s.code_cla, QString::fromUtf8(s.denom), QString::fromUtf8(s.a_denom)});
}

void buildTemplate(const QString& path) {
    db::Workspace ws = db::Workspace::local();
    db::Database database = ws.createDatabase(path);
    // All three steps run under one transaction, which is committed only after the last step
    // succeeds.
    try {
        db::Transaction transaction(ws);
        createCurrentLayout(database);
        addTextesRow(database);
        addNomenclature(database);
        transaction.commit();
    } catch (...) {
        // On any exception the new database is closed before the exception is rethrown to the
        // caller.
        database.close();
        throw;
    }
    database.close();
    ws.close();
}

}  // namespace schema
