// The texts of a laid-out print that paper would show cut: each cell's text measured in the
// print's own font, in points, against its cell less the padding the painter keeps inside it.
#pragma once

#include "platform/report/report.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QStringList>

namespace printfit {

inline QStringList cutTexts(const report::Document& doc)
{
    constexpr double kPadding = 3.0;  // points on each side, as the painter leaves them
    // A device of 72 dots per inch: one dot is one point.
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(2835);
    device.setDotsPerMeterY(2835);
    QStringList cut;
    for (const report::Page& page : doc.pages)
        for (const report::Cell& c : page.cells) {
            if (c.text.isEmpty())
                continue;
            QFont font(doc.fontFamily);
            font.setPointSizeF(c.pointSize);
            font.setBold(c.bold);
            font.setHintingPreference(QFont::PreferNoHinting);
            if (QFontMetricsF(font, &device).horizontalAdvance(c.text) > c.rect.width() - 2 * kPadding)
                cut << c.text;
        }
    return cut;
}

}  // namespace printfit
