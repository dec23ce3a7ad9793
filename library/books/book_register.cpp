/*
 * BookRegister is the J_livres listing built on FicheRegister. bookRegisterMember gives its
 * columns, base statement and order, and bookRegisterLook gives the window's commands and print
 * panel. load reads the author and theme names before the titles, because cellsOf resolves them
 * row by row. Each filter hands adopt a statement with bound values and the message for no match.
 * Deletion checks copies and open loans as they stand, then deletes in one transaction.
 * printCatalogue writes the listed Nums to Tempon1 and prints the chosen template.
 */
#include "library/books/book_register.h"

#include "common/state/globals.h"
#include "common/texts/messages.h"
#include "common/window_designs/print.h"
#include "common/texts/text_format.h"
#include "library/base/lib_globals.h"
#include "library/base/library_db.h"
#include "library/books/title_search.h"
#include "platform/ui/message.h"

namespace lib {

namespace {

// Title of the refusal and success messages of deleteChosen.
const QString kSorvane = QStringLiteral("EL SORVANE");

// The French and Arabic hints are UTF-8; the picture name is Latin-1.
common::RegisterCommand command(int index, const char* french, const char* arabic, const char* picture)
{
    return {index, QString::fromUtf8(french), QString::fromUtf8(arabic), QString::fromLatin1(picture)};
}

const common::ListingMember& bookRegisterMember()
{
    // Built once on first use. cells is BookCell::Count, six. The column widths add up to 670 +
    // 960 + 3100 + 2300 + 1750 + 650 = 9430 twips. cellsOf supplies five values, Cote to
    // Exemplaires; the Ordre cell is not among them.
    static const common::ListingMember m{
        .window = QStringLiteral("J_livres"),
        .select = QStringLiteral("select * from livre where suppr = False"),
        .orders = {{QStringLiteral("Titre"), QStringLiteral(" order by titre")}},
        .cells = int(BookCell::Count),
        .columns = {common::listingColumn(BookCell::Ordre, "Label1_6", "Ordre", "Ordre", 670, Qt::AlignHCenter),
                    common::listingColumn(BookCell::Cote, "Label1_0", "Cote", "الرقـم", 960, Qt::AlignHCenter,
                                          ui::ColumnKind::Code),
                    common::listingColumn(BookCell::Titre, "Label1_1", "Titre", "الـعـنــوان", 3100, Qt::AlignLeft,
                                          ui::ColumnKind::Name),
                    common::listingColumn(BookCell::Auteur, "Label1_2", "Auteur", "الـمـؤلـف", 2300, Qt::AlignLeft),
                    common::listingColumn(BookCell::Theme, "Label1_4", "Thème", "الـنــوع", 1750, Qt::AlignLeft),
                    common::listingColumn(BookCell::Exemplaires, "Label1_5", "Ex.", "نسخ", 650, Qt::AlignHCenter)},
        .none = aucunCritere(),
    };
    return m;
}

qint64 reference(const QVariant& v)
{
    return v.isNull() ? kNone : v.toLongLong();
}

}  // namespace

const FicheLook& bookRegisterLook()
{
    // Six commands at indices 0 to 5: quitIndex 5 is Quitter and mainIndex 1 is Modifier. The
    // filter panel is not shown by the common look. The print panel offers an Arabic and a French
    // option, the latter captioned "Latin".
    static const FicheLook look{
        .look =
            {
                .titleF = QStringLiteral("Livres"),
                .titleA = QString::fromUtf8("الـكـتـب"),
                .titleName = QStringLiteral("Label2_0"),
                .titleShadow = QStringLiteral("Label2_1"),
                .commands = {command(0, " Nouveau ", " جـديـد ", "nouveau"),
                             command(1, " Modifier ", " مـراجـعـة ", "modifier"),
                             command(2, " Supprimer ", " حــذف ", "supprimer"),
                             command(3, " Filtre ", " إنـتـقاء ", "filtre"),
                             command(4, " Imprimer ", " طــباعـة ", "imprimer"),
                             command(5, " Quitter ", " مـغادرة ", "quitter")},
                .commandBase = QStringLiteral("Image1"),
                .captionBase = QString(),
                .hintName = QStringLiteral("Label3"),
                .filter = {.shown = false},
                .print = {.panel = QStringLiteral("SSPanel2"),
                          .title = QStringLiteral("Label5_0"),
                          .shadow = QStringLiteral("Label5_1"),
                          .arabic = QStringLiteral("SSOption2_0"),
                          .french = QStringLiteral("SSOption2_1"),
                          .go = QStringLiteral("Image3_0"),
                          .close = QStringLiteral("Image3_1"),
                          .frenchCaption = QStringLiteral("Latin")},
            },
        .quitIndex = 5,
        .mainIndex = 1,
        .allCaption = QStringLiteral("La totalité des titres"),
    };
    return look;
}

BookRegister::BookRegister() : FicheRegister(bookRegisterMember()) {}

bool BookRegister::load()
{
    // The names are read before fill because cellsOf looks them up for each row. An error from the
    // lists or the titles is reported, and clear() then leaves the register listing nothing rather
    // than part of it.
    try {
        authors_ = readAuthors();
        themes_ = readThemes();
        fill(loadStatement());
        return true;
    } catch (const db::Error& e) {
        common::showEngineError(e);
        clear();
        return false;
    }
}

QStringList BookRegister::cellsOf(const db::Recordset& rs) const
{
    // A null copy count gives an empty cell rather than 0; the text cells take the same leading
    // space as the chooser's.
    const QVariant copies = rs.field(QStringLiteral("nbre_exemple"));
    return {rs.text(QStringLiteral("cote")),
            u' ' + rs.text(QStringLiteral("Titre")),
            u' ' + authors_.nameOf(reference(rs.field(QStringLiteral("Auteur")))),
            u' ' + themes_.nameOf(reference(rs.field(QStringLiteral("theme")))),
            copies.isNull() ? QString() : textfmt::str(copies.toInt())};
}

common::FilterOutcome BookRegister::showAll()
{
    return adopt(loadStatement(), aucunCritere());
}

common::FilterOutcome BookRegister::filterCote(const QString& text)
{
    // For example, "  A12 " looks for "A12". A blank entry is refused before any query and keeps
    // the current list.
    const QString cote = text.trimmed();
    if (cote.isEmpty()) {
        ui::message(QStringLiteral("Numéro omis"), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("ATTENTION"));
        return common::FilterOutcome::Refused;
    }
    // No suppr condition, so a removed title with that call number is listed too.
    return adopt({QStringLiteral("select * from livre where cote = ?"), {cote}}, aucunCritere());
}

common::FilterOutcome BookRegister::filterCriteria(const QString& title, std::optional<qint64> author,
                                                   std::optional<qint64> theme)
{
    // Same title search as the chooser, ordered by inventory number, with aucunCriteres as the
    // message when nothing matches.
    return adopt(titleSearch(title, author, theme, QStringLiteral(" order by n_inscri")), aucunCriteres());
}

std::optional<qint64> BookRegister::titleToModify() const
{
    if (empty()) {
        ui::message(QStringLiteral("Aucun titre à modifier"), ui::Buttons::Ok, ui::Icon::Critical,
                    QStringLiteral("Sorvane"));
        return std::nullopt;
    }
    // The key of the chosen row, which deleteChosen and the modify window go by.
    return key(chosen());
}

bool BookRegister::afterNew()
{
    return appendHandedBack(Retour_Livre);
}

bool BookRegister::afterModify()
{
    return rewriteHandedBack(Retour_Livre);
}

BookRegister::Deletion BookRegister::deleteChosen()
{
    // Without a message. With one title listed, it cannot be deleted from here.
    if (count() < 2)
        return Deletion::Nothing;
    try {
        // Read again from the base, so a title gone since listing is refused.
        std::optional<db::Recordset> title = findChosen();
        if (!title) {
            ui::message(QStringLiteral("Ce numéro n'existe pas"));
            return Deletion::Refused;
        }
        const qint64 num = title->field(QStringLiteral("Num")).toLongLong();
        const QString cote = title->text(QStringLiteral("cote"));
        // Num and cote are copied first, so the recordset can close before the counts run.
        title->close();
        // The copies and the loans of the call number as they stand now, not as listed.
        if (countOf(QStringLiteral("select count(*) from inscri where cote = ?"), {cote}) > 1) {
            ui::message(QStringLiteral("Suppression des autres exemplaires préalable"), ui::Buttons::Ok,
                        ui::Icon::Critical, kSorvane);
            return Deletion::Refused;
        }
        // Only unreturned loans block; returned ones stay after deletion.
        if (countOf(QStringLiteral("select count(*) from pret where cote = ? and restitution = False"), {cote}) > 0) {
            ui::message(QStringLiteral("Restitution des prêts requise"), ui::Buttons::Ok, ui::Icon::Critical,
                        QStringLiteral("ATTENTION"));
            return Deletion::Refused;
        }
        db::Transaction transaction(globals::Espace_Travail);
        globals::Base_Principale.execute(QStringLiteral("Delete * from livre where Num = ?"), {num});
        globals::Base_Principale.execute(QStringLiteral("Delete * from inscri where cote = ?"), {cote});
        // Reached only after both deletes; a db::Error from either skips the commit and is
        // reported as a refusal.
        transaction.commit();
    } catch (const db::Error& e) {
        common::showEngineError(e);
        return Deletion::Refused;
    }
    // The listed row goes only after the commit, so a refusal leaves the list as it was.
    remove(chosen());
    ui::message(QStringLiteral("Titre supprimé avec succès"), ui::Buttons::Ok, ui::Icon::Information, kSorvane);
    return Deletion::Deleted;
}

bool BookRegister::printCatalogue(bool arabic, report::Destination destination, const QString& outputPath,
                                  QWidget* parent)
{
    const QString name = catalogueTemplate(arabic);
    // The Nums of the listed rows, in the register's row order, taken before the job is built. The
    // writeRows lambda refers to this local while printReport runs.
    const std::vector<qint64> titles = keys();
    // language is 1 for Arabic and -1 for French. ch5 and ch6 are empty and ch7 a single space.
    const common::PrintJob job{
        .templateName = name,
        .missing = {QStringLiteral("Fichier ") + name + QStringLiteral(" absent"), QStringLiteral("ATTENTION")},
        .language = std::int16_t(arabic ? 1 : -1),
        .letterhead = common::Letterhead::Full,
        .textes = {{QStringLiteral("ch5"), QString()},
                   {QStringLiteral("ch6"), QString()},
                   {QStringLiteral("ch7"), QStringLiteral(" ")}},
        .dataFile = globals::Chemin_Base,
        .destination = destination,
        .outputPath = outputPath,
        .parent = parent,
        .writeRows =
            [&titles](db::Database& base) {
                // One transaction: a catalogue of thousands of titles writes at once.
                db::Transaction transaction(globals::Espace_Travail);
                // Emptied first, so Tempon1 ends with one row per listed title and nothing left
                // from an earlier print.
                base.execute(QStringLiteral("Delete * from tempon1"));
                for (qint64 num : titles)
                    base.execute(QStringLiteral("Insert into Tempon1 (numero) values (?)"), {num});
                transaction.commit();
            },
        .adjust =
            [arabic](report::Request& request) {
                // The report's language follows the template chosen, whatever Langue_Courante is.
                request.options.language = arabic ? report::Language::Arabic : report::Language::French;
            },
    };
    // False for both a missing template and a failure, each of which printReport has already
    // shown.
    return common::printReport(job) == common::PrintOutcome::Printed;
}

}  // namespace lib
