// The kit's label: named and placed as the window says, its text on the side it is given in
// French and in Arabic alike.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>

#include "platform/ui/geometry.h"
#include "platform/ui/labels.h"
#include "platform/ui/palette.h"

namespace {

// The middle of the text's ink across the label, as a share of its width.
double inkCentre(QLabel* label)
{
    const QImage image = label->grab().toImage();
    const QRgb ground = image.pixel(0, 0);
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != ground) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return first < 0 ? -1 : (first + last) / 2.0 / image.width();
}

}  // namespace

TEST(Label, AnArabicTextKeepsTheSideItIsGiven)
{
    const struct {
        const char* text;
        Qt::Alignment align;
        bool right;
    } cases[] = {{"Date", Qt::AlignLeft, false},
                 {"التاريخ", Qt::AlignLeft, false},
                 {"Date", Qt::AlignRight, true},
                 {"التاريخ", Qt::AlignRight, true}};
    QWidget window;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QLabel* l = ui::label(&window, QStringLiteral("Label2_2"), QString::fromUtf8(c.text), 120, 60, 3000, 300,
                              {.fore = Qt::black, .back = Qt::white, .align = c.align | Qt::AlignVCenter});
        EXPECT_EQ(l->objectName(), "Label2_2");
        EXPECT_EQ(l->geometry(), ui::rectTwips(120, 60, 3000, 300));
        EXPECT_EQ(l->font(), ui::palette::labelFont());
        const double centre = inkCentre(l);
        ASSERT_GE(centre, 0);
        EXPECT_EQ(centre > 0.5, c.right) << centre;
        delete l;
    }
}
