// Small databases for the report engine's layouts, made through the database layer: the stock
// tables of an inventory file (main or yearly), a purchase order with its lines, the library's
// titles for book cards. Shared by the report tests and the report benchmark.
#pragma once

#include "platform/db/db.h"

#include <QDate>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace fixture {

// Builds the `textes` table with 23 text columns, ch1 to ch23, then the dates D1 and D2, and
// inserts a single row. Each of createStockDatabase, createOrderDatabase and createLibraryDatabase
// calls it on its new database.
inline void createTextes(db::Database& d) {
    QStringList cols;
    // The column list reads "ch1 TEXT(120), ch2 TEXT(120), …, ch23 TEXT(120)". It is joined with
    // ", " into the CREATE statement.
    for (int i = 1; i <= 23; ++i) cols << QStringLiteral("ch%1 TEXT(120)").arg(i);
    d.execute(QStringLiteral("CREATE TABLE textes (%1, D1 DATE, D2 DATE)").arg(cols.join(QStringLiteral(", "))));
    // The one row is needed because writeTextes updates without a WHERE clause. With no row its
    // updates would change nothing; with several rows each one would get the same values.
    d.execute(QStringLiteral("INSERT INTO textes (ch1) VALUES (?)"), {QString()});
}

// Writes fields of the one `textes` row: {"ch1", "Lycée des Pins"}, ...
inline void writeTextes(const QString& path, const QList<std::pair<QString, QVariant>>& fields) {
    // The database must already hold `textes`, so it must come from one of the create functions
    // above.
    db::Database d = db::Workspace::local().openDatabase(path);
    // Each field name is placed in the statement text inside brackets, and only the value is
    // bound. Fields are written in the order given, so a name listed twice keeps its last value.
    for (const auto& [field, value] : fields) d.execute(QStringLiteral("UPDATE textes SET [%1] = ?").arg(field), {value});
    d.close();
}

// One row of `Permanent`, the stock movement table that createStockDatabase fills.
struct Movement {
    QDate date;
    int product;  // designat.Num and desi_per.Num
    int supplier;
    double price;
    double quantity;
    // Goes to E_S. When it is false the row is an exit, and `voucher` is stored in N_bon_Sortie.
    // An entry stores null there instead.
    bool entry;
    int voucher;  // N_bon_Sortie of an exit
};

// The stock tables of an inventory file, with the products named differently in `designat`
// (the main file's list) and `desi_per` (a yearly file's), so a print shows which it read.
inline void createStockDatabase(const QString& path, const std::vector<Movement>& movements) {
    // The workspace is kept because it opens and commits the transaction around the inserts.
    db::Workspace ws = db::Workspace::local();
    db::Database d = ws.createDatabase(path);
    createTextes(d);
    // Num is a counter, so the three products get 1, 2 and 3 in insertion order in both `designat`
    // and `desi_per`. A movement's `product` therefore names the same item in either table.
    d.execute(QStringLiteral("CREATE TABLE designat (Num COUNTER CONSTRAINT MaCle PRIMARY KEY, designation TEXT(30), "
                             "a_designation TEXT(30), Code_S_Cla INTEGER)"));
    d.execute(QStringLiteral("CREATE TABLE desi_per (desi TEXT(30), a_desi TEXT(30), famille SMALLINT, "
                             "Num COUNTER CONSTRAINT MaCle PRIMARY KEY, Unite TEXT(10))"));
    d.execute(QStringLiteral("CREATE TABLE fournisseurs (Num COUNTER CONSTRAINT MaCle PRIMARY KEY, code TEXT(10), "
                             "etab TEXT(50), nom TEXT(30), A_nom TEXT(30))"));
    // The designation and fournisseur columns hold the Num of a product and of a supplier. A value
    // with no matching row is not refused by any constraint here.
    d.execute(QStringLiteral("CREATE TABLE Permanent ([date] DATE, designation SMALLINT, origine SMALLINT, fournisseur SMALLINT, "
                             "Prix DOUBLE, Qte SINGLE, N_BC INTEGER, N_facture INTEGER, E_S YESNO, Suppr YESNO, Service SMALLINT, "
                             "N_bon_Sortie INTEGER, Num COUNTER CONSTRAINT MaCle PRIMARY KEY)"));
    // `Tempon1` is created and left empty.
    d.execute(QStringLiteral("CREATE TABLE Tempon1 (num_sal TEXT(50), design TEXT(90), nombre TEXT(20), etat TEXT(50), "
                             "numero TEXT(20), Obs TEXT(50))"));
    // All inserts run in one transaction, which is committed before the database is closed.
    ws.beginTrans();
    // Each entry gives four names: French and Arabic for `designat`, then French and Arabic for
    // `desi_per`. The yearly names carry "(exercice)" and "(السنة)", so the two tables differ for
    // every product.
    const char* products[][4] = {{"Craie blanche", "طباشير أبيض", "Craie (exercice)", "طباشير (السنة)"},
                                 {"Papier A4", "ورق", "Papier (exercice)", "ورق (السنة)"},
                                 {"Encre", "حبر", "Encre (exercice)", "حبر (السنة)"}};
    for (const auto& p : products) {
        d.execute(QStringLiteral("INSERT INTO designat (designation, a_designation, Code_S_Cla) VALUES (?, ?, 1)"),
                  {QString::fromUtf8(p[0]), QString::fromUtf8(p[1])});
        d.execute(QStringLiteral("INSERT INTO desi_per (desi, a_desi, famille, Unite) VALUES (?, ?, 1, ?)"),
                  {QString::fromUtf8(p[2]), QString::fromUtf8(p[3]), QStringLiteral("U")});
    }
    // The suppliers get Num 1 and 2, in this order.
    d.execute(QStringLiteral("INSERT INTO fournisseurs (code, etab, nom, A_nom) VALUES (?, ?, ?, ?)"),
              {QStringLiteral("F1"), QStringLiteral("Librairie du Port"), QStringLiteral("Benali"), QStringLiteral("بن علي")});
    // The second supplier's establishment holds an apostrophe and "; --". These are bound as
    // parameters, so the table stores them exactly as written.
    d.execute(QStringLiteral("INSERT INTO fournisseurs (code, etab, nom, A_nom) VALUES (?, ?, ?, ?)"),
              {QStringLiteral("F2"), QStringLiteral("O'Brien; --"), QStringLiteral("O'Brien"), QStringLiteral("أوبراين")});
    // Every movement gets origine 1, N_BC 0, N_facture 0, Service 0 and Suppr false. For example,
    // {date, 2, 1, 5.0, 10, false, 7} becomes an exit of product 2 from supplier 1 with
    // N_bon_Sortie 7.
    for (const Movement& m : movements)
        d.execute(QStringLiteral("INSERT INTO Permanent ([date], designation, origine, fournisseur, Prix, Qte, N_BC, N_facture, "
                                 "E_S, Suppr, Service, N_bon_Sortie) VALUES (?, ?, 1, ?, ?, ?, 0, 0, ?, ?, 0, ?)"),
                  {m.date, m.product, m.supplier, m.price, m.quantity, m.entry, false, m.entry ? QVariant() : QVariant(m.voucher)});
    ws.commitTrans();
    d.close();
}

// One purchase order (Bons.num 1) of `lines` lines: line i is "Article <i>", quantity i / 4,
// unit price 10.10 * i.
inline void createOrderDatabase(const QString& path, int lines) {
    // The returned Database works with the transaction that `ws` opens, as in createStockDatabase.
    db::Workspace ws = db::Workspace::local();
    db::Database d = ws.createDatabase(path);
    createTextes(d);
    // `num` is a counter, so the first order gets 1 and the second gets 2. Both totals are stored
    // as 0.
    d.execute(QStringLiteral("CREATE TABLE Bons (num COUNTER CONSTRAINT MaCle PRIMARY KEY, [Date] DATE, numero TEXT(20), "
                             "fournisseur TEXT(30), tel TEXT(20), ville TEXT(20), total DOUBLE, nombre SMALLINT)"));
    d.execute(QStringLiteral("CREATE TABLE Details (num_bon INTEGER, Ordre SMALLINT, produit TEXT(25), q DOUBLE, pu DOUBLE)"));
    ws.beginTrans();
    d.execute(QStringLiteral("INSERT INTO Bons ([Date], numero, fournisseur, tel, ville, total, nombre) VALUES (?, ?, ?, ?, ?, 0, ?)"),
              {QDate(2024, 10, 7), QStringLiteral("BC-17"), QStringLiteral("Librairie du Port"), QStringLiteral("038 00 00 00"),
               QStringLiteral("Annaba"), lines});
    // A second order with one detail line under num_bon 2. A print of order 1 that shows "Autre
    // bon" has read lines from the wrong order.
    d.execute(QStringLiteral("INSERT INTO Bons ([Date], numero, fournisseur, tel, ville, total, nombre) VALUES (?, ?, ?, ?, ?, 0, 1)"),
              {QDate(2024, 10, 8), QStringLiteral("BC-18"), QStringLiteral("Autre"), QString(), QString()});
    for (int i = 1; i <= lines; ++i)
        d.execute(QStringLiteral("INSERT INTO Details (num_bon, Ordre, produit, q, pu) VALUES (1, ?, ?, ?, ?)"),
                  {i, QStringLiteral("Article %1").arg(i), i / 4.0, 10.10 * i});
    d.execute(QStringLiteral("INSERT INTO Details (num_bon, Ordre, produit, q, pu) VALUES (2, 1, ?, 1, 1)"), {QStringLiteral("Autre bon")});
    ws.commitTrans();
    d.close();
}

// The library's titles: title i is "Titre <i>", call number "C-<i>", by author 1 + i % 2, theme
// 1; Tempon1 holds the numbers of the titles to print, in the order given.
inline void createLibraryDatabase(const QString& path, int titles, const std::vector<int>& toPrint) {
    // Gives the card template in cardTemplate the tables its query joins.
    db::Workspace ws = db::Workspace::local();
    db::Database d = ws.createDatabase(path);
    createTextes(d);
    // `livre` has no primary key. Num counts 1 to `titles` in insertion order, and the template
    // joins on it against Tempon1.numero.
    d.execute(QStringLiteral("CREATE TABLE livre (Num COUNTER, n_inscri INTEGER, cote TEXT(10), Titre TEXT(40), Auteur SMALLINT, "
                             "editeur SMALLINT, theme SMALLINT, date_entree DATE, suppr YESNO)"));
    d.execute(QStringLiteral("CREATE TABLE Auteurs (Num COUNTER, Auteurs TEXT(30), A_auteurs TEXT(30))"));
    d.execute(QStringLiteral("CREATE TABLE Themes (Num COUNTER, Themes TEXT(30), A_themes TEXT(30))"));
    // Only numero is written; `design` stays null.
    d.execute(QStringLiteral("CREATE TABLE Tempon1 (numero INTEGER, design TEXT(100))"));
    ws.beginTrans();
    d.execute(QStringLiteral("INSERT INTO Auteurs (Auteurs, A_auteurs) VALUES (?, ?)"), {QStringLiteral("Dib"), QStringLiteral("ديب")});
    d.execute(QStringLiteral("INSERT INTO Auteurs (Auteurs, A_auteurs) VALUES (?, ?)"), {QStringLiteral("Feraoun"), QStringLiteral("فرعون")});
    d.execute(QStringLiteral("INSERT INTO Themes (Themes, A_themes) VALUES (?, ?)"), {QStringLiteral("Roman"), QStringLiteral("رواية")});
    // For i = 3 the row is n_inscri 3, cote "C-3", Titre "Titre 3", author 1 + 3 % 2 = 2, and an
    // entry date 3 days after the base date. Even titles get author 1 and odd titles author 2. All
    // titles share theme 1, editeur 0 and suppr false.
    for (int i = 1; i <= titles; ++i)
        d.execute(QStringLiteral("INSERT INTO livre (n_inscri, cote, Titre, Auteur, editeur, theme, date_entree, suppr) "
                                 "VALUES (?, ?, ?, ?, 0, 1, ?, 0)"),
                  {i, QStringLiteral("C-%1").arg(i), QStringLiteral("Titre %1").arg(i), 1 + i % 2, QDate(2023, 9, 1).addDays(i)});
    // Numbers are written in the given order, including repeats. Through the template's inner
    // join, a number with no `livre` row yields no card, and a repeated number yields a card for
    // each repeat.
    for (int n : toPrint) d.execute(QStringLiteral("INSERT INTO Tempon1 (numero) VALUES (?)"), {n});
    ws.commitTrans();
    d.close();
}

// Book cards in French or Arabic, 85 x 50 mm with cut marks: two across and four down on an A4
// page, in the order the titles were written into Tempon1.
inline const char* cardTemplate() {
    // The query reads the letterhead from `textes`. The Arabic select swaps in A_auteurs and
    // A_themes, and the inner join keeps only the titles listed in Tempon1. The left joins still
    // print a card whose author or theme is missing. Lines tagged .fr or .ar apply to one language
    // only; the Arabic entry date uses the ymd form.
    return R"(# Fiches de livres, en français ou en arabe.
[page]
size = A4
direction = ltr
direction.ar = rtl
font = Noto Sans
font.ar = Noto Sans Arabic
font_size = 9
layout = cards
margins = 10 10 10 10

[texts]
cote.fr = Cote
cote.ar = الرقم
auteur.fr = Auteur
auteur.ar = المؤلف
entree.fr = Entré le
entree.ar = تاريخ الدخول

[query]
letterhead = textes
select = livre.Num as num, livre.cote as cote, livre.Titre as titre, Auteurs.Auteurs as auteur,
    Themes.Themes as theme, livre.date_entree as entree
select.ar = livre.Num as num, livre.cote as cote, livre.Titre as titre, Auteurs.A_auteurs as auteur,
    Themes.A_themes as theme, livre.date_entree as entree
from = Tempon1 inner join livre on livre.Num = Tempon1.numero
    left join Auteurs on Auteurs.Num = livre.Auteur
    left join Themes on Themes.Num = livre.theme
written = Tempon1

[title]
line = start | 10 | bold | {textes.ch1}

[cards]
size = 85 50
gap = 4 4
padding = 3
frame = yes
cut_marks = yes
line = start | 8 | | {text:cote} : {field:cote}
cell = end | 8 | | {field:theme}
line = center | 11 | bold | {field:titre}
line = start | 9 | | {text:auteur} : {field:auteur}
line.fr = start | 8 | | {text:entree} {field:entree}
line.ar = start | 8 | | {text:entree} {field:entree:ymd}
line = end | 7 | | {textes.ch4}

[page-footer]
line = end | 7 | | {page} / {pages}
)";
}

// The file is opened for writing and truncated. If opening fails nothing is written, and the
// function returns no status either way.
inline void writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(text);
}

}  // namespace fixture
