/*
 * Builds the parameterised select for the title search: a title pattern, optional author and theme
 * filters, then the caller's order clause appended unchanged.
 */
#include "library/books/title_search.h"

#include "platform/db/db.h"

namespace lib {

common::Statement titleSearch(const QString& title, std::optional<qint64> author, std::optional<qint64> theme,
                              const QString& order)
{
    const QString t = title.trimmed();
    // The part between the statement's own wildcards; "*" when nothing is typed.
    const QString part = t.isEmpty() ? QStringLiteral("*") : db::likeLiteral(t);
    common::Statement st{QStringLiteral("select * from livre where suppr = False and titre like ?"),
                         {u'*' + part + u'*'}};
    if (author) {
        st.sql += QStringLiteral(" and auteur = ?");
        st.params << *author;
    }
    if (theme) {
        st.sql += QStringLiteral(" and theme = ?");
        st.params << *theme;
    }
    st.sql += order;
    return st;
}

}  // namespace lib
