/*
 * Finds colours that stand out enough from their surroundings, by moving one colour toward another
 * in small steps until the contrast ratio passes a threshold. bordercolour answers from a small
 * static cache and runs findbordercolour on a miss; readableselection does a similar search on a
 * palette's highlight. The cache has no lock, so bordercolour belongs on the GUI thread.
 */
#include "toolkit/colours.h"

#include "toolkit/style.h"

#include <algorithm>
#include <cmath>

namespace toolkit {

namespace {

// WCAG's contrast ratio of two colours, from 1 to 21.
double luminance(const QColor& c) {
    const auto channel = [](qreal v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white 1.
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

} // namespace

QColor mixed(const QColor& from, const QColor& to, qreal t) {
    // rgb() cuts the channels to 8 bits and the result is opaque, whatever alpha came in.
    return QColor::fromRgb(QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
                                            from.greenF() + (to.greenF() - from.greenF()) * t,
                                            from.blueF() + (to.blueF() - from.blueF()) * t)
                               .rgb());
}

QColor findbordercolour(const QColor& window, const QColor& base, const QColor& text, const QColor& start) {
    for (qreal t = 0; t < 1; t += 0.05) {
        const QColor c = mixed(start, text, t);
        // On white with black text, grey 160 gives about 2.6 and 152 about 2.9, so 144, at about
        // 3.2, is returned.
        if (std::min(contrastratio(c, window), contrastratio(c, base)) >= 3.1)
            return c;
    }
    return text;
}

// The search takes far longer than the line, and a window has a few palettes.
QColor bordercolour(const QPalette& palette, QPalette::ColorRole inside) {
    struct known {
        QColor window, base, text, dark, border;
    };
    static known last[4] = {};
    static int next = 0;
    const QColor window = palette.color(QPalette::Window), base = palette.color(inside);
    const QColor text = palette.color(QPalette::Text), dark = palette.color(QPalette::Dark);
    // An invalid border marks a slot not filled yet.
    for (const known& k : last)
        if (k.border.isValid() && k.window == window && k.base == base && k.text == text && k.dark == dark)
            return k.border;
    // Slots are refilled in turn: a fifth palette replaces the one stored first, however recently
    // that was used.
    known& slot = last[next];
    next = (next + 1) % 4;
    slot = {window, base, text, dark, findbordercolour(window, base, text, dark)};
    return slot.border;
}

double contrastratio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette readableselection(QPalette palette) {
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor text = palette.color(group, QPalette::HighlightedText);
        QColor back = palette.color(group, QPalette::Highlight);
        // Toward black behind light text, toward white behind dark text.
        const QColor away = luminance(text) > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
        // Each step mixes from the original highlight, so steps do not compound; one that already
        // reaches 4.6 stays as it is.
        for (qreal t = 0.05; contrastratio(text, back) < 4.6 && t <= 1; t += 0.05)
            back = mixed(palette.color(group, QPalette::Highlight), away, t);
        palette.setColor(group, QPalette::Highlight, back);
    }
    return palette;
}

} // namespace toolkit
