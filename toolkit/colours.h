#pragma once

#include <QColor>
#include <QPalette>

// The colours the style's lines are drawn in, for the style's own files.
namespace toolkit {

// from moved toward to by t (0 to 1), in 8 bits a channel, as the screen shows it.
QColor mixed(const QColor& from, const QColor& to, qreal t);
// The palette's own shade for borders, start, moved toward the text colour only as far as 3:1
// against both the window and the box behind it needs.
QColor findbordercolour(const QColor& window, const QColor& base, const QColor& text, const QColor& start);
// findbordercolour of the palette's dark shade, kept for the last few palettes: every text and
// check box and every button draws its border with it on each paint. inside is the colour the
// border encloses: the box's base, or the button's face.
QColor bordercolour(const QPalette& palette, QPalette::ColorRole inside = QPalette::Base);

} // namespace toolkit
