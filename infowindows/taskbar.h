#pragma once

class QWidget;

namespace infowindows {

// X11 task bars list every normal top-level window. _NET_WM_STATE_SKIP_TASKBAR asks them not
// to, without making the window a Qt::Tool, which would no longer keep the program running.
// Qt merges a state set before the window is mapped with its own. Other platforms have no
// such hint, and the window keeps its button there.
void skiptaskbar(QWidget* w);

} // namespace infowindows
