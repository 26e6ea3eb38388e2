/*
 * Keeps the interface zoom on one of the fixed zoomsteps and remembers the choice per user.
 * startzoom takes the saved step or derives one from the desktop font; choosezoom applies a step
 * and saves it for the next start.
 */
#include "editor/zoom.h"

#include "infowindows/infowindows.h"
#include "toolkit/toolkit.h"

#include <QApplication>
#include <QSettings>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace editor {

namespace {

const char* const zoomkey = "view/zoom";

// Each call makes a short-lived object; its destruction writes pending changes out.
QSettings usersettings() {
    return QSettings(QSettings::UserScope, QStringLiteral("quorvel"), QStringLiteral("quorvel"));
}

} // namespace

int desktopzoom(double points) {
    // A 9 point font counts as 100 percent, so 12 points want about 133 and get the nearest step.
    const double wanted = points / 9.0 * 100.0;
    return *std::min_element(std::begin(zoomsteps), std::end(zoomsteps),
                             [&](int a, int b) { return std::abs(a - wanted) < std::abs(b - wanted); });
}

int startzoom() {
    // A missing or unreadable setting gives 0, which falls through to the desktop font like any
    // number that is no step.
    const int saved = usersettings().value(QLatin1String(zoomkey), 0).toInt();
    if (std::find(std::begin(zoomsteps), std::end(zoomsteps), saved) != std::end(zoomsteps))
        return saved;
    return desktopzoom(QApplication::font().pointSizeF());
}

int nextzoom(int percent, int direction) {
    const int* at = std::find(std::begin(zoomsteps), std::end(zoomsteps), percent);
    if (at == std::end(zoomsteps))
        return zoomsteps[0];
    const auto index = (at - std::begin(zoomsteps)) + direction;
    // Stepping past either end keeps the current zoom.
    return index < 0 || index >= static_cast<int>(std::size(zoomsteps)) ? percent : zoomsteps[index];
}

void choosezoom(int percent) {
    // The info windows fit their texts when they are built: open ones are built anew.
    bool about = false, boattip = false;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const bool isabout = w->objectName() == QLatin1String("About");
        if (!w->isVisible() || (!isabout && w->objectName() != QLatin1String("boattip")))
            continue;
        (isabout ? about : boattip) = true;
        // Must go before the new percentage is set and the windows are shown again;
        // topLevelWidgets returned a list of its own, so deleting does not disturb the loop.
        delete w;
    }
    toolkit::setzoompercent(percent);
    if (about)
        infowindows::showabout();
    if (boattip)
        infowindows::showboattip();
    usersettings().setValue(QLatin1String(zoomkey), percent);
}

} // namespace editor
