#include "common/window_designs/date_box.h"

#include "common/texts/typed_dates.h"
#include "platform/ui/entry.h"

namespace common {

namespace {
constexpr int kBackspace = 8;

// Where the box puts its slashes: after the day and after the month.
bool slashPlace(qsizetype at) { return at == 2 || at == 5; }

// A slash typed where the box has put one, or would put one, is that slash: it steps over the
// box's own, is not typed a second time just after it, and stands where the mask would put it.
// Answers the key for the box (0 once handled), or -1 when the program's filter decides.
int typedSlash(QLineEdit* box, const QString& text, qsizetype at)
{
    if (slashPlace(at) && at < text.size() && text.at(at) == u'/') {
        box->setCursorPosition(int(at + 1));
        return 0;
    }
    if (at == text.size() && at > 0 && slashPlace(at - 1) && text.at(at - 1) == u'/')
        return 0;
    if (at == text.size() && slashPlace(at))
        return u'/';
    return -1;
}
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
            if (b->text().trimmed().size() < 7) {
                b->clear();
                return 0;
            }
            return kBackspace;
        }
        // A key typed over a selection replaces it: the filter judges the text without it (a
        // proposed date, selected when the box takes the focus, is typed again from its start).
        QString text = b->text();
        qsizetype at = b->cursorPosition();
        if (b->hasSelectedText()) {
            at = b->selectionStart();
            text.remove(at, b->selectionLength());
        }
        if (code == u'/') {
            const int slash = typedSlash(b, text, at);
            if (slash >= 0)
                return slash;
        }
        int key = code;
        return keys(text, key);
    });
    box->setLeaveCheck(
        [checkWhen = std::move(rules.checkWhen)](const QString& text) {
            const QString t = text.trimmed();
            if (t.isEmpty() || (checkWhen && !checkWhen()))
                return 0;
            return int(Controle_Date(t));
        },
        true);
    // A refused day is said in the words of a command's own date check; the text stays.
    QObject::connect(box, &ui::DateBox::rejected, box, [] { DateRange().invalid.show(); });
}

}  // namespace common
