#include "editor/settings/zoom.h"

#include "editor/settings/settings.h"

#include "infowindows/infowindows.h"
#include "toolkit/toolkit.h"

#include <QApplication>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace editor {

int desktopzoom(double points) {
    const double wanted = points / 9.0 * 100.0;
    return *std::min_element(std::begin(zoomsteps), std::end(zoomsteps),
                             [&](int a, int b) { return std::abs(a - wanted) < std::abs(b - wanted); });
}

int startzoom() {
    const int saved = zoom();
    if (std::find(std::begin(zoomsteps), std::end(zoomsteps), saved) != std::end(zoomsteps))
        return saved;
    // A style sheet's font is the desktop's as much as the application font is.
    const double sheet = toolkit::stylesheetpoints();
    return desktopzoom(sheet > 0 ? sheet : QApplication::font().pointSizeF());
}

int nextzoom(int percent, int direction) {
    const int* at = std::find(std::begin(zoomsteps), std::end(zoomsteps), percent);
    if (at == std::end(zoomsteps))
        return zoomsteps[0];
    const auto index = (at - std::begin(zoomsteps)) + direction;
    return index < 0 || index >= static_cast<int>(std::size(zoomsteps)) ? percent : zoomsteps[index];
}

void choosezoom(int percent) {
    // The step is kept as the user's pick even where it is the zoom already (at either end of
    // the steps); only then do the windows stay as they are.
    if (percent != toolkit::zoompercent()) {
        toolkit::setzoompercent(percent);
        infowindows::rebuildopen();
    }
    setzoom(percent);
}

} // namespace editor
