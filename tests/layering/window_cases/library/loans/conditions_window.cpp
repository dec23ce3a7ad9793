// caught: a start-up recordset read by a dialog declared where it runs, in no named namespace
#include "common/state/globals.h"

#include <QDialog>

namespace cases {

namespace {

class ConditionsCase final
    : public QDialog {
public:
    QString days() const { return globals::Rs_Cond_Pret.text("Nbre_jour_P"); }
};

}  // namespace

QString loanDays()
{
    return ConditionsCase().days();
}

}  // namespace cases
