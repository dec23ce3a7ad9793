// caught: a window whose class stands on the dialog through an alias
#include "../../statements.h"

#include "common/state/globals.h"

#include <QDialog>

namespace cases {

using Dialogue = QDialog;
typedef Dialogue Fenetre;

class AliasCase : public Fenetre {
public:
    void empty();
};

void AliasCase::empty()
{
    globals::Base_Principale.execute(QString::fromLatin1(kEmptyList));
}

}  // namespace cases
