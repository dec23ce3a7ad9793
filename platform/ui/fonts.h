// The fonts the windows were designed with, mapped to installed free fonts that hold both the
// Latin and the Arabic letters (Noto, DejaVu).
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace ui {

// Families to use for a designed font name, in fallback order (Latin face first, then an
// Arabic face, then DejaVu). Unknown names map like "MS Sans Serif".
QStringList fontFamilies(const QString& designed);
// A font for a designed name and size in points (not `font`: QWidget::font would hide it).
QFont designedFont(const QString& designed, double points, bool bold = false);
// Registers the table with QFont::insertSubstitutions so that QFont("Arial") and the like
// work everywhere (windows, prints). Called by designedFont(); safe to call more than once.
void installFontSubstitutions();

}  // namespace ui
