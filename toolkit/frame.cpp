#include "toolkit/frame.h"

#include <QGroupBox>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionGroupBox>
#include <qdrawutil.h>

namespace toolkit {

namespace {

class captionstyle : public QProxyStyle {
public:
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override {
        QRect rect = QProxyStyle::subControlRect(control, option, sub, widget);
        if (control != CC_GroupBox)
            return rect;
        if (sub == SC_GroupBoxLabel)
            return rect.translated(captionindent, 0); // the line shows left of the caption too
        if (sub == SC_GroupBoxFrame) {
            const QRect caption = QProxyStyle::subControlRect(control, option, SC_GroupBoxLabel, widget);
            if (!caption.isEmpty())
                rect.setTop(caption.center().y());
        }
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
    static constexpr int captionindent = 6;
};

} // namespace

void captiononborder(QGroupBox* frame) {
    // One style for every frame; a widget's own style does not pass to its children.
    static captionstyle* const style = new captionstyle;
    frame->setStyle(style);
}

} // namespace toolkit
