// The main window's menu entries and toolbar icons as one table: name, parent, captions in
// both languages, and the feature whose windows an entry opens. An entry whose feature has
// not landed stays disabled; a later feature switches itself on in featureReady().
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace shell {

enum class Feature {
    Shell,               // this window's own entries
    ReferenceLists,      // code lists of both inventories
    GeneralRegister,     // item register, written-off items
    GeneralReports,      // inventories by assignment/article/section, period, prints
    StockMovements,      // entries and exits of consumables
    StockSituation,      // stock at a date and stock card
    MovementJournal,     // movements of a period
    YearClosing,         // closing of the fiscal year and its cancellation
    YearChoice,          // another fiscal year in place
    Suppliers,
    Purchasing,
    ArchivesAndInfo,     // archive, import, repair, information screens
};

bool featureReady(Feature feature);

struct MenuEntry {
    const char* name;
    const char* parent;  // "" for the menu bar
    const char* french;  // "-" for separators
    const char* arabic;
    Feature feature;
    bool hidden = false;         // created invisible, never shown
    bool needsYearly = false;    // works on the fiscal year's database
    bool submenu = false;
};

// In menu order.
const std::vector<MenuEntry>& menuEntries();
const MenuEntry* findMenuEntry(const QString& name);
// The entry's feature has landed (sub-menus and separators always).
bool entryAvailable(const QString& name);

// Caption of an entry in a language (1 Arabic, -1 French); the closing entry names the year.
QString menuCaption(const MenuEntry& entry, int16_t langue, int16_t anneeExercice);

// Toolbar icons 0..10: the handler each runs (icon 0: the language switch, "langue").
struct IconEntry {
    int index;
    const char* handler;
    const char* role;      // picture role
    const char* initial;   // caption before the first Libelles_Icones
    const char* french;
    const char* arabic;
};
const std::vector<IconEntry>& iconEntries();
bool iconAvailable(int index);

}  // namespace shell
