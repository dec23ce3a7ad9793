// caught: a record written through a recordset handed to the window
#include "platform/db/db.h"
#include "platform/ui/window.h"

namespace cases {

class RecordCase : public ui::Window {
public:
    void write(db::Recordset& conditions);
};

void RecordCase::write(db::Recordset& conditions)
{
    conditions.setField("Nbre_jour_P", 30);
}

}  // namespace cases
