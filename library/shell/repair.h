// Mecano2: repair of the library database in place.
//
// Promises: a copy of the database is repaired and compacted into "prov.mdb"; that file is
// checked and swapped in by rename, the former file kept as "Redoreve.mdb.old", so the
// database is never deleted before its repaired copy is in place. An error shows
// "Erreur N° ..." (title "EL SORVANE") and ends the program, as before.
#pragma once

#include "platform/ui/ui.h"

#include <QPushButton>

namespace lib {

// True when repaired and reopened. On an error the program ends (common::endProgram).
bool Repare_Base(const QString& databasePath);

class Mecano2 : public ui::Window {
    Q_OBJECT
public:
    explicit Mecano2(QWidget* parent = nullptr);
    void cmdReparer();  // SSCommand2(0)
    QPushButton* reparer() const { return repair_; }

private:
    QString file_;
    QPushButton* repair_ = nullptr;
};

}  // namespace lib
