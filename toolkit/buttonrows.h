#pragma once

#include <QList>

class QLayout;
class QWidget;

namespace toolkit {

// The buttons of window in one row, the last one at its right end, broken into as many rows as
// the screen's available width needs: a larger zoom makes them wider than a small screen. Laid
// out again at each zoom step and on another screen.
QLayout* buttonrows(QWidget* window, const QList<QWidget*>& buttons, QWidget* last);

} // namespace toolkit
