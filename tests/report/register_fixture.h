// A small inventory database with the register's tables, made through the database layer.
// Shared by the report tests and the report benchmark.
#pragma once

#include "platform/db/db.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace fixture {

// The four strings that createRegisterDatabase writes into ch1 to ch4 of the one `textes` row.
struct Letterhead {
    QString ch1, ch2, ch3, ch4;
};

// The default letterhead of createRegisterDatabase.
inline Letterhead frenchLetterhead() {
    // The program writes the wilaya alone in ch3; the template adds the directorate's words.
    return {QStringLiteral("Lycée des Pins"), QStringLiteral("Route du Port"), QStringLiteral("Annaba"),
            QStringLiteral("Inventaire du mobilier")};
}

// Passed as `head` to get the same register with an Arabic letterhead.
inline Letterhead arabicLetterhead() {
    return {QStringLiteral("ثانوية الصنوبر"), QStringLiteral("طريق الميناء"), QStringLiteral("عنابة"),
            QStringLiteral("الـجـرد  الـعـام")};
}

// Row i (from 1) of `lignes`: n_inscri = i, entered 1 January 2024 + (i - 1) days, price
// 100.10 * i, serial "SN-<i>"; every tenth item written off on 1 July 2024, for wear ("Usure",
// `sortie` 2) except every thirtieth, whose cause 3 has no row in `sortie` and prints blank.
inline void createRegisterDatabase(const QString& path, int rows, const Letterhead& head = frenchLetterhead()) {
    // Unlike the print fixture, `textes` here has 255-character text columns and a text D1, and it
    // is created after the lookup tables.
    db::Workspace ws = db::Workspace::local();
    db::Database d = ws.createDatabase(path);
    d.execute(QStringLiteral(
        "CREATE TABLE lignes (num COUNTER, n_inscri SMALLINT, date_entree DATE, designation SMALLINT, "
        "Origine SMALLINT, prix DOUBLE, affectation SMALLINT, etat SMALLINT, suppr YESNO, date_sortie DATE, "
        "Sortie SMALLINT, obs TEXT(50), num_serie TEXT(50), fournisseur INTEGER, a_obs TEXT(50))"));
    // Each lookup table numbers its rows from 1 through the counter, in insertion order. The
    // designation, Origine, affectation, etat and Sortie columns of `lignes` hold these numbers.
    d.execute(QStringLiteral("CREATE TABLE designat (num COUNTER, designation TEXT(30), a_designation TEXT(30), Code_S_Cla SMALLINT)"));
    d.execute(QStringLiteral("CREATE TABLE origine (num COUNTER, Origine TEXT(50), A_Origine TEXT(50))"));
    d.execute(QStringLiteral("CREATE TABLE Affect (num COUNTER, affectation TEXT(30), a_affectation TEXT(30))"));
    d.execute(QStringLiteral("CREATE TABLE etats (num COUNTER, etat TEXT(50), a_etat TEXT(50))"));
    d.execute(QStringLiteral("CREATE TABLE sortie (num COUNTER, Sortie TEXT(50), A_sortie TEXT(50))"));
    QStringList textes;
    for (int i = 1; i <= 23; ++i) textes << QStringLiteral("ch%1 TEXT(255)").arg(i);
    d.execute(QStringLiteral("CREATE TABLE textes (%1, D1 TEXT(20), D2 DATE)").arg(textes.join(QStringLiteral(", "))));

    // The lookup rows, the letterhead and every register line go in under one transaction.
    ws.beginTrans();
    const QStringList designations[] = {{QStringLiteral("Table d'élève"), QStringLiteral("طاولة تلميذ")},
                                        {QStringLiteral("Chaise"), QStringLiteral("كرسي")},
                                        {QStringLiteral("Armoire métallique"), QStringLiteral("خزانة حديدية")},
                                        {QStringLiteral("Micro-ordinateur"), QStringLiteral("حاسوب")}};
    for (const QStringList& n : designations)
        d.execute(QStringLiteral("INSERT INTO designat (designation, a_designation, Code_S_Cla) VALUES (?, ?, 1)"), {n[0], n[1]});
    d.execute(QStringLiteral("INSERT INTO origine (Origine, A_Origine) VALUES (?, ?)"), {QStringLiteral("Achat"), QStringLiteral("شراء")});
    d.execute(QStringLiteral("INSERT INTO origine (Origine, A_Origine) VALUES (?, ?)"), {QStringLiteral("Don"), QStringLiteral("هبة")});
    d.execute(QStringLiteral("INSERT INTO Affect (affectation, a_affectation) VALUES (?, ?)"), {QStringLiteral("Salle 12"), QStringLiteral("القاعة 12")});
    d.execute(QStringLiteral("INSERT INTO Affect (affectation, a_affectation) VALUES (?, ?)"), {QStringLiteral("Direction"), QStringLiteral("الإدارة")});
    d.execute(QStringLiteral("INSERT INTO etats (etat, a_etat) VALUES (?, ?)"), {QStringLiteral("Bon"), QStringLiteral("جيد")});
    d.execute(QStringLiteral("INSERT INTO etats (etat, a_etat) VALUES (?, ?)"), {QStringLiteral("Usagé"), QStringLiteral("مستعمل")});
    // "Perte" becomes sortie 1 and "Usure" becomes sortie 2. No row 3 exists, so cause 3 finds
    // nothing.
    d.execute(QStringLiteral("INSERT INTO sortie (Sortie, A_sortie) VALUES (?, ?)"), {QStringLiteral("Perte"), QStringLiteral("ضياع")});
    d.execute(QStringLiteral("INSERT INTO sortie (Sortie, A_sortie) VALUES (?, ?)"), {QStringLiteral("Usure"), QStringLiteral("تلف")});
    // Only ch1 to ch4 and D2 are given; the other columns are left unset.
    d.execute(QStringLiteral("INSERT INTO textes (ch1, ch2, ch3, ch4, D2) VALUES (?, ?, ?, ?, ?)"),
              {head.ch1, head.ch2, head.ch3, head.ch4, QDate(2024, 9, 1)});

    // a_obs is not in the column list, so it is left unset on every row.
    const QString insert = QStringLiteral(
        "INSERT INTO lignes (n_inscri, date_entree, designation, Origine, prix, affectation, etat, suppr, date_sortie, "
        "Sortie, obs, num_serie, fournisseur) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // With rows = 0 the register is empty, but all lookup and letterhead rows still exist.
    for (int i = 1; i <= rows; ++i) {
        const bool out = i % 10 == 0;
        // For i = 30: n_inscri 30, designation 1 + 29 % 4 = 2, Origine, affectation and etat 1,
        // prix 3003.0, written off with cause 3. For i = 7: designation 3, the rest 2, no exit
        // date, Sortie 0. n_inscri wraps at 32768 to fit SMALLINT, so row 32768 stores 0. Every
        // row's fournisseur is -1.
        d.execute(insert, {i % 32768, QDate(2024, 1, 1).addDays(i - 1), 1 + (i - 1) % 4, 1 + i % 2, 100.10 * i,
                           1 + i % 2, 1 + i % 2, out, out ? QVariant(QDate(2024, 7, 1)) : QVariant(),
                           out ? (i % 30 == 0 ? 3 : 2) : 0, QString(), QStringLiteral("SN-%1").arg(i), -1});
    }
    ws.commitTrans();
    d.close();
}

}  // namespace fixture
