/*
 * BookChooser reads the candidate titles from the statement a caller left in Texte_Temp_1 and
 * Valeurs_Temp_1. It turns each author and theme reference into a name, and hands the chosen call
 * number back through Cote_Choisie and Choix_Recherche. load must run before search: read builds
 * every row with authors_ and themes_, which load fills. search replaces statement_ and rows_ only
 * when its own statement finds rows, so a failed search keeps the candidates.
 */
#include "library/books/book_chooser.h"

#include "common/state/globals.h"
#include "common/texts/messages.h"
#include "library/books/title_search.h"
#include "library/base/fiche_register.h"
#include "platform/db/db.h"
#include "platform/ui/message.h"

namespace lib {

namespace {

// A null field becomes kNone before the name lookup, so a title with no author or theme still goes
// through nameOf.
qint64 reference(const QVariant& v)
{
    return v.isNull() ? kNone : v.toLongLong();
}

}  // namespace

void BookChooser::load()
{
    statement_ = {globals::Texte_Temp_1, globals::Valeurs_Temp_1};
    rows_.clear();
    // An engine error on the lists is reported but does not stop the candidates from being read.
    // Their names then come from the lists as they stood before.
    try {
        authors_ = readAuthors();
        themes_ = readThemes();
    } catch (const db::Error& e) {
        common::showEngineError(e);
    }
    // On an engine error rows_ stays as cleared above, so the grid lists no candidate.
    if (auto rows = read(statement_))
        rows_ = std::move(*rows);
}

std::optional<std::vector<ChooserRow>> BookChooser::read(const common::Statement& st) const
{
    std::vector<ChooserRow> out;
    try {
        db::Recordset rs = globals::Base_Principale.openRecordset(st.sql, db::RecordsetType::Snapshot, st.params);
        // Title, author and theme cells get a leading space; the call number does not, so choose
        // trims it before use.
        for (; !rs.eof(); rs.moveNext())
            out.push_back({rs.text(QStringLiteral("cote")), u' ' + rs.text(QStringLiteral("Titre")),
                           u' ' + authors_.nameOf(reference(rs.field(QStringLiteral("Auteur")))),
                           u' ' + themes_.nameOf(reference(rs.field(QStringLiteral("theme"))))});
        rs.close();
    } catch (const db::Error& e) {
        common::showEngineError(e);
        return std::nullopt;
    }
    return out;
}

bool BookChooser::choose(int row)
{
    if (row < 0 || row >= int(rows_.size()))
        return false;
    // Trimmed before the test, so a call number of spaces alone counts as empty and is never
    // handed back.
    const QString cote = rows_[size_t(row)].cote.trimmed();
    if (cote.isEmpty())
        return false;
    globals::Cote_Choisie = cote;
    globals::Choix_Recherche = 1;
    return true;
}

void BookChooser::cancel()
{
    globals::Choix_Recherche = -1;
}

bool BookChooser::search(const QString& title, std::optional<qint64> author, std::optional<qint64> theme)
{
    common::Statement st = titleSearch(title, author, theme, QStringLiteral(" order by n_inscri"));
    auto rows = read(st);
    if (!rows)
        return false;
    if (rows->empty()) {
        aucunCriteres().show();
        return false;
    }
    // Adopted only once rows were found; a search that finds nothing or fails leaves statement_
    // and rows_ as they were.
    statement_ = std::move(st);
    rows_ = std::move(*rows);
    return true;
}

}  // namespace lib
