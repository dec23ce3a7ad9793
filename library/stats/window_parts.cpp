/*
 * Builds the parts the statistics windows share: a grid sized from its column looks, heading
 * labels placed over chosen columns, the large title look, and a row of three hinted picture
 * commands. makeGrid and headingOver read the same ColumnLook list, so headings line up with the
 * columns when both get the same list and the same grid left.
 */
#include "library/stats/window_parts.h"
#include "platform/ui/labels.h"

namespace lib::stats {

ui::Grid* makeGrid(QWidget* parent, const std::vector<ColumnLook>& columns, int left, int top, int height)
{
    auto* grid = new ui::Grid(QStringLiteral("Grid1"), int(columns.size()), parent);
    int width = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
        grid->setColumnWidthTwips(int(c), columns[c].widthTwips);
        grid->setColumnKind(int(c), columns[c].kind);
        if (columns[c].centred)
            grid->setColumnAlignment(int(c), Qt::AlignCenter);
        // The sum gives the grid's width. Example: the overdue window's columns sum to 11460, for
        // a grid 11820 twips wide with the scroll bar.
        width += columns[c].widthTwips;
    }
    grid->setBackground(ui::palette::lightYellow);
    grid->setFont(ui::palette::textFont());
    // Room for the vertical scroll bar beside the columns.
    ui::placeTwips(grid, left, top, width + 360, height);
    return grid;
}

QLabel* headingOver(QWidget* parent, const QString& name, const QString& caption, const std::vector<ColumnLook>& columns,
                    int gridLeft, int top, int first, int last, int height)
{
    // The 30 twips step past the grid's border. Example: first = 2 over the overdue columns gives
    // 240 + 30 + 650 + 1030 = 1950, with width 1840.
    int left = gridLeft + 30, width = 0;
    for (int c = 0; c < first; ++c)
        left += columns[size_t(c)].widthTwips;
    for (int c = first; c <= last; ++c)
        width += columns[size_t(c)].widthTwips;
    return ui::label(parent, name, caption, left, top, width, height,
                     {.fore = Qt::black,
                      .back = ui::palette::lightCyan,
                      .align = Qt::AlignCenter,
                      .frame = QFrame::Box | QFrame::Plain,
                      .wordWrap = true});
}

ui::LabelLook titleLook()
{
    return {.font = ui::palette::largeFont(), .fore = ui::palette::darkRed, .align = Qt::AlignCenter, .wordWrap = true};
}

void countCommands(QWidget* window, int width, bool arabic, std::function<void()> otherChoice,
                   std::function<void()> print, std::function<void()> quit)
{
    // One hint label is shared by all three commands.
    auto* hint = new ui::HintLabel(QStringLiteral("Label3"), window);
    const char* const roles[3] = {"filtre", "imprimer", "quitter"};
    const char* const hintsFr[3] = {" Autre choix ", " Imprimer ", " Quitter "};
    const char* const hintsAr[3] = {" تـغـيـير", " طـباعـة ", " مـغادرة "};
    std::function<void()> actions[3] = {std::move(otherChoice), std::move(print), std::move(quit)};
    for (int i = 0; i < 3; ++i)
        ui::pictureCommand(window, ui::controlName(QStringLiteral("Image2"), i), roles[i], width - 2300 + i * 700, 100,
                           std::move(actions[i]),
                           {.hint = hint, .hintText = QString::fromUtf8(arabic ? hintsAr[i] : hintsFr[i])});
}

}  // namespace lib::stats
