// The application's style with the menu bar's extension arrow read when it is first drawn.
// QMenuBar asks for it as it is made, and the style reads it from image files, for which Qt
// first finds and loads its image readers: about a millisecond and a half of every start, for
// a button that shows only where the menus do not fit the window's width.
#include "toolkit/style.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

namespace toolkit {

namespace {

// The style's own icon, asked for at its first use; every call goes to that icon as a call to
// its engine would, so it draws the very same pixels.
class deferredicon : public QIconEngine {
public:
    deferredicon(QStyle* style, QStyle::StandardPixmap which, Qt::LayoutDirection direction)
        : style(style), which(which), direction(direction) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        // As the style's pixmap engine paints: the pixmap for the rectangle at the device's
        // ratio, drawn over it. (QIcon::paint would align it a second time.)
        const QPaintDevice* device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, icon().pixmap(rect.size(), ratio, mode, state));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // At a ratio of 1 a QIcon hands the size to its engine as it is.
        return icon().pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // The engine's own answer where the icon passes the size on unchanged; else the size of
        // the pixmap it gives, which is what a pixmap engine's actual size is.
        if (!(qApp->devicePixelRatio() > 1.0))
            return icon().actualSize(size, mode, state);
        return pixmap(size, mode, state).size();
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override {
        icon().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString& file, const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        icon().addFile(file, size, mode, state);
    }
    // A button asks before it lays itself out; the style's arrow is never empty.
    bool isNull() override { return read ? real.isNull() : false; }
    QString key() const override { return QStringLiteral("deferredicon"); }
    QIconEngine* clone() const override { return new deferredicon(*this); }

private:
    QIcon& icon() {
        if (!read) {
            read = true;
            QStyle* from = style ? style.data() : QApplication::style();
            QStyleOption option;
            option.direction = direction;
            real = from->standardIcon(which, &option, nullptr);
        }
        return real;
    }

    QPointer<QStyle> style;
    QStyle::StandardPixmap which;
    Qt::LayoutDirection direction;
    bool read = false;
    QIcon real;
};

class deferringstyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (which != SP_ToolBarHorizontalExtensionButton)
            return QProxyStyle::standardIcon(which, option, widget);
        // What the style reads the arrow's direction from.
        const bool rtl = option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
        return QIcon(new deferredicon(baseStyle(), which, rtl ? Qt::RightToLeft : Qt::LeftToRight));
    }
};

} // namespace

void deferextensionicon() {
    // A style sheet's style stands over the application's and would stand over this one twice.
    if (!qApp->styleSheet().isEmpty())
        return;
    QStyle* current = QApplication::style();
    if (!current || dynamic_cast<deferringstyle*>(current))
        return;
    // Everything else goes to the style the application has, which the proxy takes over.
    QApplication::setStyle(new deferringstyle(current));
}

} // namespace toolkit
