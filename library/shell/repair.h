// Mecano2: repair of the library database in place.
//
// Promises: a copy of the database is repaired and compacted into its repaired copy
// "Redoreve.mdb.rep" (common/repair_copy.h: never El_tarvel's files, which are named after
// theirs); the rows of every table are counted before and after, and a copy that lost rows
// takes the database's place only when the user says so, told which tables, how many rows and
// the name the original is kept under. The copy is checked and swapped in by rename, the
// former file kept as "Redoreve.mdb.old", so the database is never deleted before its repaired
// copy is in place; when the repaired file does not reopen the former one is put back.
// "Base de données réparée avec succès" is said only when nothing was lost, after the reopening.
// An error of the repair itself shows "Erreur N° ..." (title "EL SORVANE") and ends the
// program, as before.
#pragma once

#include "platform/ui/ui.h"

#include <QPushButton>

namespace lib {

// True when repaired and reopened. On an error the program ends (common::endProgram); when the
// user keeps the file as it was, or the repaired file does not reopen, the former file is
// opened again and false is returned.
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
