// clean: plain code beside a window, writing in one transaction
#include "common/state/globals.h"

namespace cases {

int removeMovement(qint64 key)
{
    db::Transaction transaction(globals::Espace_Travail);
    const int removed = globals::Base_Exercice.execute(QStringLiteral("delete from Permanent where num = ?"), {key});
    transaction.commit();
    return removed;
}

}  // namespace cases
