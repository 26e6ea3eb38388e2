#pragma once

class QIcon;
class QWidget;

namespace infowindows {

// Shows the About window, creating it when none is open, and brings it to the front. The
// window has no owner and deletes itself when closed; the next call builds it afresh.
QWidget* showabout();
// The same for the watercraft information window.
QWidget* showboattip();
// Builds the open info windows anew at the zoom now set, where they stand: they fit their
// texts only when they are built.
void rebuildopen();
// The program icon, for every window of the program, in all its sizes.
QIcon programicon();
// Gives window the program icon once the window is painted: reading its five image files
// need not come before the first paint.
void setwindowicon(QWidget* window);
// The info windows close when window (the editor window) is closed.
void closewith(QWidget* window);

} // namespace infowindows
