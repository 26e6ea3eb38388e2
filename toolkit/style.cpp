#include "toolkit/style.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionGroupBox>
#include <qdrawutil.h>

#include <algorithm>

namespace toolkit {

namespace {

// Each override changes its own kind of control and leaves every other one to the style beneath.
class layoutstyle : public QProxyStyle {
public:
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
        // An etched line in the palette's shades; the styles' own frame primitives place their
        // line below the caption whatever rectangle they are given.
        QRegion outside(box->rect);
        if (!box->text.isEmpty())
            outside -= subControlRect(control, option, SC_GroupBoxLabel, widget).adjusted(-2, 0, 2, 0);
        painter->save();
        painter->setClipRegion(outside);
        qDrawShadeRect(painter, subControlRect(control, option, SC_GroupBoxFrame, widget), box->palette,
                       true);
        painter->restore();

        QStyleOptionGroupBox rest = *box;
        rest.subControls &= ~SC_GroupBoxFrame;
        QProxyStyle::drawComplexControl(control, &rest, painter, widget);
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
        if (sub != SC_ComboBoxArrow && sub != SC_ComboBoxEditField)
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

} // namespace

void captiononborder(QGroupBox* frame) {
    frame->setStyle(sharedstyle());
}

void narrowarrow(QComboBox* box) {
    box->setStyle(sharedstyle());
}

} // namespace toolkit
