// The library's book windows in French and in Arabic: the book cards window (edit_fich) with two
// titles marked, and the book chooser (rech_livre) with its list and its search panel; the cards
// and the catalogue printed to PDF in both languages. In a library program folder of their own.
#include "shots.h"

#include "common/state/globals.h"
#include "common/base/hooks.h"
#include "library/base/library_db.h"
#include "library/books/book_cards_window.h"
#include "library/books/book_chooser_window.h"
#include "library/books/book_register.h"
#include "platform/db/db.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace shots {

namespace {

// Every helper below writes through globals::Base_Principale, so fill() is called only once the
// library database has been opened.
void exec(const QString& sql, const QVariantList& values = {}) { globals::Base_Principale.execute(sql, values); }

// Returns the largest Num in the table, which is taken as the key of the row just inserted; this
// holds only while keys grow and nothing else inserts in between.
qint64 lastNum(const QString& table)
{
    db::Recordset rs = globals::Base_Principale.openRecordset(QStringLiteral("select max(Num) from ") + table);
    return rs.field(0).toLongLong();
}

// The table name doubles as its French column, and A_ plus that name is the Arabic one:
// addName("Auteurs", ...) inserts into Auteurs (Auteurs, A_Auteurs).
qint64 addName(const QString& table, const QString& french, const QString& arabic)
{
    exec(QStringLiteral("insert into %1 (%1, A_%1) values (?, ?)").arg(table), {french, arabic});
    return lastNum(table);
}

// Writes one livre row per title, then one inscri row per copy, numbered on from first:
// addTitle("H1", ..., 1, 2) gives copies 1 and 2, so the next title starts at 3. Publisher and
// collection are -1 and every copy starts available.
void addTitle(const QString& cote, const QString& titre, qint64 auteur, qint64 theme, int first, int copies)
{
    exec(QStringLiteral("insert into livre (n_inscri, cote, Titre, Auteur, editeur, Collection, theme, nbre_tome,"
                        " tome, nbre_exemple, date_entree, prix, langue, suppr)"
                        " values (?, ?, ?, ?, -1, -1, ?, 1, 1, ?, ?, 0, 0, False)"),
         {first, cote, titre, auteur, theme, copies, QDate(2024, 3, 15)});
    for (int i = 0; i < copies; ++i)
        exec(QStringLiteral("insert into inscri (n_inscri, cote, disponible) values (?, ?, True)"), {first + i, cote});
}

// One user, two authors, two themes and three titles whose copies run 1 to 6 without gaps; the
// establishment names come from setEstablishment.
void fill()
{
    setEstablishment();
    exec(QStringLiteral("insert into utilisateurs (nom, prenom, cause_sortie, fonction) values (?, ?, 0, 3)"),
         {QStringLiteral("Haddad"), QStringLiteral("Samir")});
    const qint64 hugo = addName(QStringLiteral("Auteurs"), QStringLiteral("Hugo"), QStringLiteral("هوغو"));
    const qint64 camus = addName(QStringLiteral("Auteurs"), QStringLiteral("Camus"), QStringLiteral("كامو"));
    const qint64 roman = addName(QStringLiteral("Themes"), QStringLiteral("Roman"), QStringLiteral("رواية"));
    const qint64 histoire = addName(QStringLiteral("Themes"), QStringLiteral("Histoire"), QStringLiteral("تاريخ"));
    addTitle(QStringLiteral("H1"), QStringLiteral("Les Misérables"), hugo, roman, 1, 2);
    addTitle(QStringLiteral("H2"), QStringLiteral("Quatre-vingt-treize"), hugo, histoire, 3, 1);
    addTitle(QStringLiteral("C1"), QStringLiteral("La Peste"), camus, roman, 4, 3);
}

// `print` writes the PDF file it is given; its name is listed as the pictures are.
template <typename Print>
void pdf(const QString& folder, const QString& name, Print&& print)
{
    // The PDF counts as made only when the print call returns true and the file exists; only then
    // is its path printed to stdout, alongside the picture paths.
    const QString file = QDir(folder).filePath(name + QStringLiteral(".pdf"));
    if (print(file) && QFile::exists(file))
        std::printf("%s\n", qPrintable(file));
    else
        std::fprintf(stderr, "screenshots: %s not printed\n", qPrintable(name));
}

}  // namespace

void booksShots(Output& out, const QString& templates, const QString& folder)
{
    // The prog and sys folders live inside this temporary folder, which is deleted when the
    // function returns, so the library database lasts only for this call.
    QTemporaryDir dir;
    const QDir prog(dir.filePath(QStringLiteral("prog")));
    if (!dir.isValid() || !QDir().mkpath(prog.path()) || !QDir().mkpath(dir.filePath(QStringLiteral("sys")))) {
        std::fprintf(stderr, "screenshots: cannot lay out a library program folder\n");
        return;
    }
    // Points the program and system folders at the temporary ones and selects PDF printing; these
    // variables stay set after the function returns.
    qputenv("ECOLE_PROGRAM_DIR", prog.path().toUtf8());
    qputenv("ECOLE_SYSTEM_DIR", dir.filePath(QStringLiteral("sys")).toUtf8());
    qputenv("ECOLE_PRINTERS", "PDF");
    // The report templates for the cards and the catalogue are copied from the templates folder
    // into prog, beside the library database.
    for (const char* name : {"Catalg_A.RPT", "Catalg_F.rpt", "fich_liv.RPT"})
        QFile::copy(QDir(templates).filePath(QString::fromLatin1(name)), prog.filePath(QString::fromLatin1(name)));
    lib::createLibraryDatabase(prog.filePath(QString::fromLatin1(lib::kLibraryFile)));
    globals::Espace_Travail = db::Workspace::local();
    // The hooks are replaced for this run: repair declines and the end-program hook does nothing;
    // both are cleared at the end.
    common::setRepairHook([] { return false; });
    common::setEndProgramHook([](int) {});
    if (!lib::Ouvre_Base_Biblio()) {
        std::fprintf(stderr, "screenshots: cannot open the library database\n");
        return;
    }
    fill();
    // -1 is French and 1 is Arabic, as languageTag reads Langue_Courante, so each pass saves
    // pictures and PDFs tagged fr, then ar.
    for (std::int16_t language : {std::int16_t(-1), std::int16_t(1)}) {
        globals::Langue_Courante = language;
        const QString tag = languageTag();
        {
            lib::edit_fich w;
            if (w.load()) {
                // Rows 0 and 2 are double-clicked to mark two titles before the picture and the
                // card print.
                w.doubleClickRow(0);
                w.doubleClickRow(2);
                out.save(w, QStringLiteral("edit_fich_") + tag);
                pdf(folder, QStringLiteral("fich_liv_") + tag, [&w](const QString& file) { return w.cmdImprimer(file); });
            }
        }
        {
            // Set before the chooser is built and loaded: all books not marked deleted, in
            // inscription order, with no bound values.
            globals::Texte_Temp_1 = QStringLiteral("select * from livre where suppr = False order by n_inscri");
            globals::Valeurs_Temp_1.clear();
            lib::rech_livre w;
            w.load();
            out.save(w, QStringLiteral("rech_livre_") + tag);
            // Opens the search panel, pictured as a second shot of the same window.
            w.cmdAutreCritere();
            out.save(w, QStringLiteral("rech_livre_search_") + tag);
        }
    }
    // Back to French; the catalogue takes its language from the arabic flag passed to
    // printCatalogue, not from this global.
    globals::Langue_Courante = -1;
    {
        lib::BookRegister r;
        if (r.load())
            for (bool arabic : {false, true})
                pdf(folder, arabic ? QStringLiteral("catalogue_ar") : QStringLiteral("catalogue_fr"),
                    [&r, arabic](const QString& file) { return r.printCatalogue(arabic, report::Destination::Pdf, file); });
    }
    // The database and workspace close in the reverse order of opening, and the hooks are cleared
    // so later sets do not inherit them.
    lib::Ferme_Base_Biblio();
    globals::Espace_Travail.close();
    common::setRepairHook({});
    common::setEndProgramHook({});
}

}  // namespace shots
