#include "toolkit/style.h"

#include "toolkit/colours.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>

namespace toolkit {

namespace {

// A check box's indicator, drawn once per look and then copied: the style fills it with a
// gradient and strokes its border and mark with antialiasing, which takes far longer than the
// copy, and a switch of vehicles redraws some fourteen of them.
class indicatorcache {
public:
    bool copying = true;

    // Draws the indicator from the cache where that gives the very pixels a drawing would:
    // Fusion's, whose look follows from the option alone and is never animated.
    template <class Draw>
    void draw(const QStyle* beneath, const QStyleOption* option, QPainter* painter, Draw&& drawing) {
        const QTransform& t = painter->deviceTransform();
        const qreal ratio = t.m11();
        // Only a copy to whole device pixels at a whole number of them a pixel is the same as the
        // drawing; a rotated, translucent or blended paint, a printer's, or one scaled by a
        // fraction draws itself.
        const bool copyable =
            painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Raster &&
            t.type() <= QTransform::TxScale && ratio >= 1 && ratio == std::floor(ratio) && t.m22() == ratio &&
            t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy()) && painter->opacity() == 1 &&
            painter->compositionMode() == QPainter::CompositionMode_SourceOver;
        if (!copying || !copyable || option->rect.isEmpty() || option->type != QStyleOption::SO_Button ||
            beneath->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) {
            drawing(option, painter);
            return;
        }
        const look key = lookof(option, ratio);
        auto found = drawn.find(key);
        if (found == drawn.end()) {
            if (drawn.size() >= 64)
                drawn.clear();
            found = drawn.insert(key, render(option, ratio, drawing));
        }
        if (found->isNull())
            drawing(option, painter);
        else
            painter->drawImage(option->rect.topLeft(), *found);
    }

private:
    // All the indicator's drawing depends on.
    struct look {
        QStyle::State state;
        Qt::LayoutDirection direction;
        QSize size;
        qreal ratio, dpi;
        QRgb base, windowtext, text, window, highlight, dark, button;
        bool operator==(const look& o) const {
            return state == o.state && direction == o.direction && size == o.size && ratio == o.ratio &&
                   dpi == o.dpi && base == o.base && windowtext == o.windowtext && text == o.text &&
                   window == o.window && highlight == o.highlight && dark == o.dark && button == o.button;
        }
    };
    friend size_t qHash(const look& k, size_t seed) {
        return qHashMulti(seed, int(k.state), k.size.width(), k.size.height(), k.ratio, k.base, k.text,
                          k.window);
    }

    static look lookof(const QStyleOption* option, qreal ratio) {
        const QPalette& p = option->palette;
        return {option->state,
                option->direction,
                option->rect.size(),
                ratio,
                option->fontMetrics.fontDpi(),
                p.color(QPalette::Base).rgba(),
                p.color(QPalette::WindowText).rgba(),
                p.color(QPalette::Text).rgba(),
                p.color(QPalette::Window).rgba(),
                p.color(QPalette::Highlight).rgba(),
                p.color(QPalette::Dark).rgba(),
                p.color(QPalette::Button).rgba()};
    }

    // The indicator drawn on its own; a null image where it is not opaque throughout, as then
    // what lies behind it shows through and a copy would differ from the drawing.
    template <class Draw> static QImage render(const QStyleOption* option, qreal ratio, Draw&& drawing) {
        QImage image(option->rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            QStyleOptionButton alone = *static_cast<const QStyleOptionButton*>(option);
            alone.rect = QRect(QPoint(0, 0), option->rect.size());
            drawing(&alone, &painter);
        }
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(line[x]) != 255)
                    return QImage();
        }
        return image.convertToFormat(QImage::Format_RGB32);
    }

    QHash<look, QImage> drawn;
};

// Each override changes its own kind of control and leaves every other one to the style beneath.
class layoutstyle : public QProxyStyle {
public:
    mutable indicatorcache indicators;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override {
        const QRect rect = QProxyStyle::subControlRect(control, option, sub, widget);
        if (control == CC_GroupBox)
            return framerect(rect, option, sub, widget);
        if (control == CC_ComboBox)
            return comboboxrect(rect, option, sub, widget);
        return rect;
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || !box || !(box->subControls & SC_GroupBoxFrame)) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        drawframeline(
            painter, box->palette, box->rect, subControlRect(control, option, SC_GroupBoxFrame, widget),
            box->text.isEmpty() ? QRect() : subControlRect(control, option, SC_GroupBoxLabel, widget));

        QStyleOptionGroupBox rest = *box;
        rest.subControls &= ~SC_GroupBoxFrame;
        QProxyStyle::drawComplexControl(control, &rest, painter, widget);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_IndicatorCheckBox) {
            indicators.draw(baseStyle(), option, painter, [this, widget](const QStyleOption* o, QPainter* p) {
                QProxyStyle::drawPrimitive(PE_IndicatorCheckBox, o, p, widget);
                contrastline(o, p);
            });
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element == PE_FrameLineEdit)
            contrastline(option, painter);
        else if (element == PE_PanelButtonCommand && option->type == QStyleOption::SO_Button &&
                 (qobject_cast<const QPushButton*>(widget) || qobject_cast<const QComboBox*>(widget)))
            buttonline(option, painter);
    }

    // A button's outline over the style's own soft one, rounded as Fusion places it: a focused
    // or default button's in the highlight colour, as the style has it, moved as far toward the
    // text as 3:1 needs; a disabled one keeps the style's pale outline.
    static void buttonline(const QStyleOption* option, QPainter* painter) {
        const auto* button = static_cast<const QStyleOptionButton*>(option);
        if (!(option->state & State_Enabled) || (button->features & QStyleOptionButton::Flat))
            return;
        // Fusion's face runs up to 124 % of the button's colour at its top; a default button's
        // takes a tenth of the highlight.
        QPalette p = option->palette;
        const bool isdefault = button->features & QStyleOptionButton::DefaultButton;
        const QColor highlight = p.color(QPalette::Highlight);
        QColor face = p.color(QPalette::Button);
        if (isdefault)
            face = mixed(face, highlight.darker(125).lighter(130), 0.1);
        p.setColor(QPalette::Button, face.lighter(124));
        const bool focus = (option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange);
        const QColor colour = focus || isdefault
                                  ? findbordercolour(p.color(QPalette::Window), p.color(QPalette::Button),
                                                     p.color(QPalette::ButtonText), highlight)
                                  : bordercolour(p, QPalette::Button);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(QPen(colour, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 2.0, 2.0);
        painter->restore();
    }

    // The styles draw the borders of text and check boxes in soft shades, below 3:1 in most
    // palettes: a line over them in one that is not.
    static void contrastline(const QStyleOption* option, QPainter* painter) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(QPen(bordercolour(option->palette), 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }

    // An etched line in the palette's shades, broken behind the caption; the styles' own frame
    // primitives place their line below the caption whatever rectangle they are given.
    static void drawframeline(QPainter* painter, const QPalette& palette, const QRect& bounds,
                              const QRect& line, const QRect& caption) {
        QRegion outside(bounds);
        if (!caption.isNull())
            outside -= caption.adjusted(-2, 0, 2, 0);
        painter->save();
        painter->setClipRegion(outside);
        qDrawShadeRect(painter, line, palette, true);
        painter->restore();
    }

private:
    QRect framerect(QRect rect, const QStyleOptionComplex* option, SubControl sub,
                    const QWidget* widget) const {
        if (sub == SC_GroupBoxLabel)
            return rect.translated(captionindent, 0); // the line shows left of the caption too
        if (sub == SC_GroupBoxFrame) {
            const QRect caption = QProxyStyle::subControlRect(CC_GroupBox, option, SC_GroupBoxLabel, widget);
            if (!caption.isEmpty())
                rect.setTop(caption.center().y());
        }
        return rect;
    }

    QRect comboboxrect(QRect rect, const QStyleOptionComplex* option, SubControl sub,
                       const QWidget* widget) const {
        // The layout's boxes are editable; a plain choice box beside them keeps the style's arrow.
        const auto* box = qobject_cast<const QComboBox*>(widget);
        if ((sub != SC_ComboBoxArrow && sub != SC_ComboBoxEditField) || (box && !box->isEditable()))
            return rect;
        const QRect arrow = QProxyStyle::subControlRect(CC_ComboBox, option, SC_ComboBoxArrow, widget);
        const int narrower = std::max(0, arrow.width() - arrowwidth);
        if (sub == SC_ComboBoxArrow)
            return rect.adjusted(narrower, 0, 0, 0);
        return rect.adjusted(0, 0, narrower, 0);
    }

    static constexpr int captionindent = 6;
    static constexpr int arrowwidth = 15;
};

layoutstyle* sharedstyle() {
    static layoutstyle* const style = new layoutstyle;
    return style;
}

// The frame's style option as its own paint makes it.
struct optionof : QGroupBox {
    using QGroupBox::initStyleOption;
};

// A frame draws only its line and its caption, and the controls over it repaint their part of it
// whenever they change. A paint clear of the caption draws the line alone, or nothing inside the
// line: the caption's layout takes longer than a text box's whole paint.
class framepaints : public QObject {
public:
    void watch(QGroupBox* frame) {
        frame->installEventFilter(this);
        connect(frame, &QObject::destroyed, this, [this, frame] { known.remove(frame); });
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Paint)
            return false;
        auto* frame = static_cast<QGroupBox*>(watched);
        if (frame->isCheckable() || frame->style() != sharedstyle())
            return false;
        const area& at = areaof(frame);
        const QRegion& region = static_cast<QPaintEvent*>(e)->region();
        if (region.intersects(
                at.caption.adjusted(-captionmargin, -captionmargin, captionmargin, captionmargin)))
            return false;
        if (region.intersects(QRegion(at.line) -
                              QRegion(at.line.adjusted(linewidth, linewidth, -linewidth, -linewidth)))) {
            QStyleOptionGroupBox option;
            (frame->*&optionof::initStyleOption)(&option);
            QPainter painter(frame);
            layoutstyle::drawframeline(&painter, option.palette, option.rect, at.line, at.caption);
        }
        return true;
    }

private:
    // The line's and the caption's rectangles, and what they depend on; the style lays the
    // caption out to find them.
    struct area {
        QSize size;
        QString title;
        QFont font;
        Qt::Alignment alignment;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        bool flat = false;
        QRect line, caption;
    };

    const area& areaof(QGroupBox* frame) {
        area now{frame->size(),
                 frame->title(),
                 frame->font(),
                 frame->alignment(),
                 frame->layoutDirection(),
                 frame->isFlat(),
                 {},
                 {}};
        const auto kept = known.find(frame);
        if (kept != known.end() && kept->size == now.size && kept->title == now.title &&
            kept->font == now.font && kept->alignment == now.alignment && kept->direction == now.direction &&
            kept->flat == now.flat)
            return *kept;
        QStyleOptionGroupBox option;
        (frame->*&optionof::initStyleOption)(&option);
        const QStyle* style = frame->style();
        now.line = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, frame);
        if (!option.text.isEmpty())
            now.caption =
                style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
        return *known.insert(frame, now);
    }

    static constexpr int linewidth = 3;     // the etched line's two pixels, and one to spare
    static constexpr int captionmargin = 2; // glyphs that reach past the caption's box
    QHash<const QObject*, area> known;
};

} // namespace

void captiononborder(QGroupBox* frame) {
    static framepaints* const filter = new framepaints;
    frame->setStyle(sharedstyle());
    filter->watch(frame);
}

void narrowarrow(QComboBox* box) {
    box->setStyle(sharedstyle());
}

void contrastborder(QWidget* control) {
    control->setStyle(sharedstyle());
}

void copyindicators(bool on) {
    sharedstyle()->indicators.copying = on;
}

} // namespace toolkit
