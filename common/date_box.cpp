/*
 * Wires a date entry box: ten characters at most, text selected on focus, each edit passed through
 * Masque_Date, keys filtered by the caller's rules, and the text checked by Controle_Date when the
 * box is left.
 */
#include "common/date_box.h"

#include "platform/ui/entry.h"

namespace common {

namespace {
constexpr int kBackspace = 8;
}  // namespace

void wireDateBox(ui::DateBox* box, DateBoxRules rules)
{
    box->setMaxLength(10);
    ui::selectAllOnFocus(box);
    box->setMask([](const QString& text) {
        QString t = text;
        return Masque_Date(t);
    });
    box->setKeyFilter([keys = rules.keys](int code, QLineEdit* b) {
        if (code == kBackspace) {
            // Backspace on fewer than seven characters empties the box and swallows the key.
            if (b->text().trimmed().size() < 7) {
                b->clear();
                return 0;
            }
            return kBackspace;
        }
        int key = code;
        return keys(b->text(), key);
    });
    box->setLeaveCheck(
        [checkWhen = std::move(rules.checkWhen)](const QString& text) {
            const QString t = text.trimmed();
            if (t.isEmpty() || (checkWhen && !checkWhen()))
                return 0;
            return int(Controle_Date(t));
        },
        true);
}

}  // namespace common
