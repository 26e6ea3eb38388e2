#pragma once

// Ansicht > Zusatzwerte dieses Fahrzeugs: the table on the bike, boat or aircraft line of the
// vehicle the form shows.

namespace editor {

class document;
class gui;

// Whether a document column is a vehicle's, not a bike, boat or aircraft line's (kindfields.h).
bool isvehiclecolumn(int column);

// Opens the table of every vehicle on the cell of a bike, boat or aircraft line (row and column
// as the document has them); false, and nothing done, for a vehicle's column.
bool openkindcell(gui& window, int row, int column);

// Enables the item while the form's vehicle has such a line, and on a trigger opens the table
// of every vehicle (as Ansicht > Alle Fahrzeuge) on it.
void bindkindsitem(gui& window, document& doc);

} // namespace editor
