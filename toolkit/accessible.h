#pragma once

#include <QString>

class QGroupBox;
class QWidget;

namespace toolkit {

// Screen readers reach the combo and text boxes through interfaces of the toolkit's own: Qt's
// own gives an editable combo box on Linux its text as the name, whatever accessibleName says,
// and has no way to relate a text box to a label or a frame outside its parent. Here the name
// is the accessible name (or the buddy label's caption), the value the box's text, and the
// labels whose buddy it is, wherever they sit in the window, and its frame (setgroup) stand in
// its Label relation. A text box gives its whole value as the line at every offset; a combo
// box its open list as its first child. Safe to call more than once; the boxes' constructors
// call it.
void installaccessibility();

// The frame the control belongs to though it may be no child of it: the frame stands in its
// Label relation, and screen readers get it as the control's parent, the frame's caption as
// the group the control is in. Call it before the control's accessible interface is first asked
// for.
void setgroup(QWidget* control, QGroupBox* frame);

// Says words to screen readers at once, as text of the status line of near's window (its child
// "announcer", which takes no room): AT-SPI gives the words with the event.
void announce(QWidget* near, const QString& words);
// What was last announced in window; empty when nothing was.
QString announced(const QWidget* window);

} // namespace toolkit
