#pragma once

#include <QString>

#include <optional>

class QColor;
class QPainter;
class QPalette;
class QRect;

namespace handling {
struct rangehint;
}

namespace toolkit {

// The bounds a field's hint gives, both included.
struct valuerange {
    double low = 0;
    double high = 0;
};

// The range of a hint "[low - high]" whose bounds are decimal numbers ("[0.0 - 1.0]",
// "[-0.5 - 0.0]", "[1 - 100000]"); nothing for any other hint ("[HEX]").
std::optional<valuerange> parserange(const QString& hint);
// The bounds of a field's range, nothing for a field without one (nullptr).
std::optional<valuerange> boundsof(const handling::rangehint* hint);

// An empty value is no value to judge: boxes are empty while no vehicle is shown, and a gap in
// a row is refused by the save itself.
enum class rangestate { inside, empty, outside, notanumber };

// Whether the number the game's atof reads from value lies inside range; notanumber where it
// reads no digit at all.
rangestate checkrange(const valuerange& range, const QString& value);

// The words a mark adds to a box's tooltip and accessible description; empty where the value
// is not marked (inside, empty).
QString rangewords(rangestate state);

// The mark's colour in palette: a warning's hue far from the highlight's, at 3:1 at least
// against the box's base and the window.
QColor markcolour(const QPalette& palette);
// Draws the mark of a value that rangewords has words for over rect: a dashed frame just inside
// its border, which keeps the border and the focus frame in sight, and a filled corner at the
// top right, both in markcolour. Text boxes and table cells alike.
void drawrangemark(QPainter& painter, const QRect& rect, const QPalette& palette);

} // namespace toolkit
