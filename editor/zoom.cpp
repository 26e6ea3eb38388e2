#include "editor/zoom.h"

#include "toolkit/toolkit.h"

#include <QApplication>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace editor {

namespace {

const char* const zoomkey = "view/zoom";

QSettings usersettings() {
    return QSettings(QSettings::UserScope, QStringLiteral("quorvel"), QStringLiteral("quorvel"));
}

} // namespace

int desktopzoom(double points) {
    const double wanted = points / 9.0 * 100.0;
    return *std::min_element(std::begin(zoomsteps), std::end(zoomsteps),
                             [&](int a, int b) { return std::abs(a - wanted) < std::abs(b - wanted); });
}

int startzoom() {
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
    return index < 0 || index >= static_cast<int>(std::size(zoomsteps)) ? percent : zoomsteps[index];
}

void choosezoom(int percent) {
    toolkit::setzoompercent(percent);
    usersettings().setValue(QLatin1String(zoomkey), percent);
}

} // namespace editor
