#include "infowindows/infowindows.h"

#include <QIcon>
#include <QWidget>

namespace infowindows {

// Placeholder windows until the real About and watercraft windows exist.
QWidget* showabout() {
    auto* w = new QWidget;
    w->setObjectName("About");
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return w;
}

QWidget* showboattip() {
    auto* w = new QWidget;
    w->setObjectName("boattip");
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return w;
}

QIcon programicon() { return QIcon(); }

} // namespace infowindows
