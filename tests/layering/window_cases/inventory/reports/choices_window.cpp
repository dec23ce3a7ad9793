// caught: the entries of a chooser read by the helper that runs the statement it is handed
#include "../../statements.h"

#include "inventory/reports/lookups.h"
#include "platform/ui/window.h"

namespace cases {

class ChoicesCase : public ui::Window {
public:
    int load();
};

int ChoicesCase::load()
{
    return int(reports::readChoices(QString::fromLatin1(kClasses), QStringLiteral("Classe"), QStringLiteral("Classe"))
                   .size());
}

}  // namespace cases
