// caught: a transaction in a main window
#include "common/state/globals.h"

#include <QMainWindow>

namespace cases {

class TransactionCase : public QMainWindow {
public:
    TransactionCase();
};

TransactionCase::TransactionCase()
{
    db::Transaction transaction(globals::Espace_Travail);
    transaction.commit();
}

}  // namespace cases
