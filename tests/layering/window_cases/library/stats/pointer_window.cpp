// caught: a count through a pointer to the helper
#include "../../statements.h"

#include "common/base/row_count.h"
#include "platform/ui/window.h"

namespace cases {

class PointerCase : public ui::Window {
public:
    qint64 subscribers();
};

qint64 PointerCase::subscribers()
{
    qint64 (*const count)(const QString&, const QVariantList&, db::Database&) = &common::countOf;
    return count(QString::fromLatin1(kSubscribers), {}, globals::Base_Principale);
}

}  // namespace cases
