#pragma once

// What each field is called where the window names it in words: undo steps, screen readers,
// table headers. Included by the document and the views.

#include <QString>

namespace editor {

// The caption of the control of column 2 to 33 without its colon ("Gewicht", "ABS"), qualified
// by its frame where the caption stands in more than one ("Neigung (Bremsen)", "X (Maße)"); the
// flags text box is named by its frame ("Eigenschaften"). Empty for any other column.
QString fieldname(int column);

} // namespace editor
