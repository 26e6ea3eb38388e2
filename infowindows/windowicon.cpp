#include "infowindows/infowindows.h"

#include <QEvent>
#include <QIcon>
#include <QTimer>
#include <QWidget>

namespace infowindows {

namespace {

// Puts the program icon on the window after its first paint, then goes.
class iconafterpaint : public QObject {
public:
    explicit iconafterpaint(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched == parent()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                static_cast<QWidget*>(parent())->setWindowIcon(programicon());
                deleteLater();
            });
        }
        return false;
    }
};

} // namespace

void setwindowicon(QWidget* window) {
    new iconafterpaint(window);
}

} // namespace infowindows
