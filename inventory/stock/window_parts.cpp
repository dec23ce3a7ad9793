#include "inventory/stock/window_parts.h"

#include "platform/ui/ui.h"

namespace stock {

QString tr2(bool arabic, const char* fr, const char* ar)
{
    return arabic ? QString::fromUtf8(ar) : QString::fromUtf8(fr);
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, int l, int t, int w, int h)
{
    auto* lb = new QLabel(text, parent);
    lb->setObjectName(name);
    lb->setFont(ui::palette::labelFont());
    ui::setColors(lb, ui::palette::darkRed);
    ui::placeTwips(lb, l, t, w, h);
    return lb;
}

void commandRow(QWidget* parent, bool arabic, std::initializer_list<CommandSpec> specs, int width,
                const std::function<void(int)>& run, ui::PictureCommand** out)
{
    for (const CommandSpec& c : specs) {
        auto* cmd = new ui::PictureCommand(ui::controlName(QStringLiteral("Crecettes"), c.index),
                                           ui::controlName(QStringLiteral("Label6"), c.index), parent);
        cmd->setPicture(QString::fromLatin1(c.role), 32);
        cmd->setCaption(tr2(arabic, c.fr, c.ar));
        cmd->captionLabel()->setFont(ui::palette::captionFont());
        ui::placeTwips(cmd, c.left, 1000, width, 900);
        const int index = c.index;
        cmd->setAction([run, index] { run(index); });
        out[c.index] = cmd;
    }
}

}  // namespace stock
