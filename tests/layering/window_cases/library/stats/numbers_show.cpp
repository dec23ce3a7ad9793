// clean: the plain code that counts and shows a window, compiling the members of its header
#include "../../statements.h"
#include "shown_case.h"

#include "common/base/row_count.h"

namespace cases {

qint64 showNumbers()
{
    ShownCase window;
    return window.shown() + common::countOf(QString::fromLatin1(kSubscribers));
}

}  // namespace cases
