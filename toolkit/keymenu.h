#pragma once

class QMenu;
class QPoint;

namespace toolkit {

// Opens menu at at, as the keyboard opens one: on its first item, which a screen reader says as
// the item gets the focus. The item becomes current a moment after the menu shows: the window
// system then tells the reader of the window under the menu, and the reader says that window
// over anything said before.
void popupfromkeys(QMenu* menu, const QPoint& at);

} // namespace toolkit
