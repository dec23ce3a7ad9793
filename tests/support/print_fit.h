// The texts of a laid-out print that paper or the preview would show cut: each cell's text
// measured in the print's own font, in points, against its cell less the padding the painter
// keeps inside it. A font's advances differ a little from one resolution to another, so a text
// must fit at the PDF's resolution and at the screen resolutions the preview is drawn at.
#pragma once

#include "platform/report/report.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QStringList>

#include <algorithm>

namespace printfit {

inline QStringList cutTexts(const report::Document& doc)
{
    constexpr double kPadding = 3.0;  // points on each side, as the painter leaves them
    constexpr double kDotsPerInch[] = {72.0, 96.0, 600.0};
    QStringList cut;
    for (const report::Page& page : doc.pages)
        for (const report::Cell& c : page.cells) {
            if (c.text.isEmpty())
                continue;
            QFont font(doc.fontFamily);
            font.setPointSizeF(c.pointSize);
            font.setBold(c.bold);
            font.setHintingPreference(QFont::PreferNoHinting);
            double widest = 0;
            for (const double dpi : kDotsPerInch) {
                QImage device(1, 1, QImage::Format_RGB32);
                device.setDotsPerMeterX(qRound(dpi / 0.0254));
                device.setDotsPerMeterY(qRound(dpi / 0.0254));
                widest = std::max(widest, QFontMetricsF(font, &device).horizontalAdvance(c.text) * 72.0 / dpi);
            }
            if (widest > c.rect.width() - 2 * kPadding)
                cut << c.text;
        }
    return cut;
}

}  // namespace printfit
