#include "toolkit/toolkit.h"

#include <QEvent>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace toolkit {

namespace {

// Sizes the scrolled area to its client, or to the room the screen leaves it, whenever the
// client's size, the window's bars or its screen change.
class clientfit : public QObject {
public:
    clientfit(QMainWindow* window, QScrollArea* area, QWidget* client)
        : QObject(window), window(window), area(area), client(client) {
        client->installEventFilter(this);
        window->installEventFilter(this);
        fit();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        const auto type = e->type();
        if ((watched == client && type == QEvent::Resize) ||
            (watched == window && (type == QEvent::Show || type == QEvent::ScreenChangeInternal ||
                                   type == QEvent::ChildAdded || type == QEvent::LayoutRequest)))
            fit();
        if (watched == window && type == QEvent::Resize && window->isVisible())
            QTimer::singleShot(0, window, [window = window] { fitscreen(window); });
        return false;
    }

private:
    void fit() {
        const QSize whole = client->size();
        QSize shown = whole;
        if (const QScreen* screen = window->screen()) {
            // What the window holds beside its central area: its menu bar, and the status line
            // once it shows; and the window manager's frame.
            int bars = 0;
            if (const QWidget* menu = window->menuWidget(); menu && !menu->isHidden())
                bars += menu->sizeHint().height();
            if (const auto* status = window->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
                status && !status->isHidden())
                bars += status->sizeHint().height();
            const QSize frame = window->frameGeometry().size() - window->size();
            const QSize room = screen->availableGeometry().size() - frame - QSize(0, bars);
            const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
            shown = whole.boundedTo(room);
            // A bar across takes room from the other way, and may call for the other bar.
            if (shown.height() < whole.height())
                shown.setWidth(std::min(whole.width() + bar, room.width()));
            if (shown.width() < whole.width())
                shown.setHeight(std::min(whole.height() + bar, room.height()));
            if (shown.height() < whole.height())
                shown.setWidth(std::min(whole.width() + bar, room.width()));
        }
        if (area->size() != shown || area->minimumSize() != shown)
            area->setFixedSize(shown);
    }

    QMainWindow* window;
    QScrollArea* area;
    QWidget* client;
};

} // namespace

void scrolledclient(QMainWindow* window, QWidget* client) {
    auto* area = new QScrollArea(window);
    area->setObjectName(QStringLiteral("clientarea"));
    area->setFrameShape(QFrame::NoFrame);
    // No stop of its own in the Tab order; Tab brings the control it reaches into sight.
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidget(client);
    window->setCentralWidget(area);
    new clientfit(window, area, client);
}

} // namespace toolkit
