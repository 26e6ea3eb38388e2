#include "toolkit/ranges.h"

#include "handling/check.h"
#include "handling/gamevalues.h"
#include "toolkit/style.h"

#include <QPainter>
#include <QPalette>
#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>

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

QColor markcolour(const QPalette& palette) {
    const QColor highlight = palette.color(QPalette::Highlight), base = palette.color(QPalette::Base);
    const QColor window = palette.color(QPalette::Window);
    // A warning's hue, one far from the highlight's, where focus and selection stand.
    const auto apart = [&](const QColor& c) {
        if (highlight.hslSaturationF() < 0.2)
            return true;
        const int d = std::abs(c.hslHue() - highlight.hslHue()) % 360;
        return std::min(d, 360 - d) >= 60;
    };
    QColor hue(0xd0, 0x10, 0x10);
    for (const QColor& c : {QColor(0xd0, 0x10, 0x10), QColor(0xc0, 0x00, 0xc0), QColor(0xe0, 0x70, 0x00)})
        if (apart(c)) {
            hue = c;
            break;
        }
    // As light or as dark as 3:1 against the box and the window needs, the hue kept.
    const bool darkbase = contrastratio(base, Qt::black) < contrastratio(base, Qt::white);
    QColor colour = hue;
    for (int step = 0;
         step <= 20 && std::min(contrastratio(colour, base), contrastratio(colour, window)) < 3.1; ++step) {
        const qreal t = step / 20.0;
        // In 8 bits a channel, as the screen shows it.
        colour = QColor(QColor::fromHslF(hue.hslHueF(), hue.hslSaturationF(),
                                         darkbase ? hue.lightnessF() + (1 - hue.lightnessF()) * t * 0.8
                                                  : hue.lightnessF() * (1 - t * 0.8))
                            .rgb());
    }
    return colour;
}

void drawrangemark(QPainter& painter, const QRect& rect, const QPalette& palette) {
    // Apart from the focus frame by more than its colour: dashes inside the border, which the
    // focus frame and the border keep, and a filled corner at the top right.
    const QColor colour = markcolour(palette);
    const int width = 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen dashes(colour, width, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    dashes.setDashPattern({2, 1.5}); // in pen widths: 4 pixels drawn, 3 left
    painter.setPen(dashes);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(
        QRectF(rect).adjusted(1 + width / 2.0, 1 + width / 2.0, -1 - width / 2.0, -1 - width / 2.0));
    const int corner = 8;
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
