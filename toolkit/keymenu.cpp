#include "toolkit/keymenu.h"

#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace toolkit {

namespace {

// Long enough for the window system's round trip after a popup shows.
constexpr int settlems = 150;

} // namespace

void popupfromkeys(QMenu* menu, const QPoint& at) {
    menu->popup(at);
    QTimer::singleShot(settlems, menu, [menu = QPointer<QMenu>(menu)] {
        // Keys pressed meanwhile have made an item current already.
        if (!menu || !menu->isVisible() || menu->activeAction())
            return;
        for (QAction* item : menu->actions())
            if (!item->isSeparator() && item->isEnabled() && item->isVisible()) {
                menu->setActiveAction(item);
                return;
            }
    });
}

} // namespace toolkit
