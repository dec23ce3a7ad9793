/*
 * Shared builders for the stock windows' controls, each a single pass over its input: captioned
 * picture commands, a grid bound to a listing, and a chooser filled with keyed entries.
 */
#include "inventory/stock/window_parts.h"

#include "common/window_designs/register_base.h"
#include "platform/ui/ui.h"

namespace stock {

QString tr2(bool arabic, const char* fr, const char* ar)
{
    return arabic ? QString::fromUtf8(ar) : QString::fromUtf8(fr);
}

void commandRow(QWidget* parent, bool arabic, std::initializer_list<CommandSpec> specs, int width,
                const std::function<void(int)>& run, ui::PictureCommand** out)
{
    for (const CommandSpec& c : specs) {
        // The index is copied into the lambda, and out is indexed by it, so out must hold more
        // entries than the largest index.
        const int index = c.index;
        // The stock windows' captions keep the black of the window's text.
        out[index] = ui::pictureCommand(parent, ui::controlName(QStringLiteral("Crecettes"), index),
                                        QString::fromLatin1(c.role), c.left, 1000, [run, index] { run(index); },
                                        {.width = width,
                                         .height = 900,
                                         .captionName = ui::controlName(QStringLiteral("Label6"), index),
                                         .caption = tr2(arabic, c.fr, c.ar),
                                         .captionColor = QColor()});
    }
}

void showListing(ui::Grid* grid, const common::ListingBase& listing, bool arabic)
{
    // Both loops walk the same columns, so the i-th shown cell and the i-th caption match.
    const std::vector<common::ListingColumn>& columns = listing.member().columns;
    QList<int> cells;
    for (const common::ListingColumn& c : columns)
        cells << c.cell;
    grid->showRows(listing.model(), cells);
    QStringList captions;
    for (const common::ListingColumn& c : columns)
        captions << (arabic ? c.arabic : c.french);
    grid->setHeading(captions);
    common::describeColumns(*grid, columns);
}

void fillChooser(ui::KeyedCombo* combo, const std::vector<Choice>& list)
{
    // Clearing first makes a refill replace the entries rather than add to them.
    combo->clear();
    for (const Choice& c : list)
        combo->addEntry(c.shown, c.key);
}

}  // namespace stock
