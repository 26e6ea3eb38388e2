#include "toolkit/ranges.h"

#include "handling/check.h"
#include "handling/gamevalues.h"

#include <QPainter>
#include <QPalette>
#include <QRegularExpression>

namespace toolkit {

namespace {

// What a range hint's bounds look like; no exponent, no comma, no blanks.
const QString decimal = QStringLiteral(R"([+-]?(?:\d+\.?\d*|\.\d+))");

} // namespace

std::optional<valuerange> parserange(const QString& hint) {
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral(R"(\[\s*(%1)\s+-\s+(%1)\s*\])").arg(decimal)));
    const QRegularExpressionMatch match = pattern.match(hint);
    if (!match.hasMatch())
        return std::nullopt;
    return valuerange{match.captured(1).toDouble(), match.captured(2).toDouble()};
}

rangestate checkrange(const valuerange& range, const QString& value) {
    if (value.isEmpty())
        return rangestate::empty;
    // The number the game's atof reads: "1e3" is 1000, "2,5" is 2; no digit at all is none.
    const QByteArray bytes = value.toUtf8();
    const handling::gamenumber number =
        handling::readnumber(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (number.length == 0)
        return rangestate::notanumber;
    return number.value < range.low || number.value > range.high ? rangestate::outside : rangestate::inside;
}

QString rangewords(rangestate state) {
    switch (state) {
    case rangestate::outside:
        return QStringLiteral("Außerhalb des Bereichs");
    case rangestate::notanumber:
        return QStringLiteral("Keine Zahl");
    case rangestate::inside:
    case rangestate::empty:
        break;
    }
    return {};
}

void drawrangemark(QPainter& painter, const QRect& rect, const QPalette& palette) {
    // The highlight colour stands out from the base in light and dark palettes alike; the
    // corner tells the mark from the frame of a box with the focus.
    const QColor colour = palette.color(QPalette::Highlight);
    const int width = 2;
    painter.save();
    painter.setPen(QPen(colour, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect).adjusted(width / 2.0, width / 2.0, -width / 2.0, -width / 2.0));
    const int corner = 7;
    const QPoint right = rect.topRight() + QPoint(1, 0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(QPolygon({right, right - QPoint(corner, 0), right + QPoint(0, corner)}));
    painter.restore();
}

std::optional<valuerange> boundsof(const handling::rangehint* hint) {
    if (!hint)
        return std::nullopt;
    return valuerange{hint->least, hint->most};
}

} // namespace toolkit
