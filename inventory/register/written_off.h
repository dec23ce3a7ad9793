// The register of written-off items without a window: its listing (written-off rows only),
// filters and print come from the shared grid-and-filter code; it adds the deletion for good.
#pragma once

#include "inventory/register/listing.h"

namespace reg {

class WrittenOffRegister : public Listing {
public:
    WrittenOffRegister();
    // Reference names and the listing; false when the engine failed (reported).
    bool load();
    // Supprime_Reforme of the chosen row, after its confirmation; true when deleted.
    bool removeChosen();
};

}  // namespace reg
