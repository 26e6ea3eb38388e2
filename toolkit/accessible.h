#pragma once

namespace toolkit {

// Screen readers reach the combo boxes through an interface of the toolkit's own: Qt's own gives
// an editable combo box on Linux its text as the name, whatever accessibleName says. Here the
// name is the accessible name (or the buddy label's caption), the value the box's text, and the
// labels whose buddy it is, wherever they sit in the window, stand in its Label relation.
// Safe to call more than once; combobox's constructor calls it.
void installaccessibility();

} // namespace toolkit
