#pragma once

#include <QPalette>

class QColor;
class QComboBox;
class QGroupBox;
class QWidget;

namespace toolkit {

// The looks the layouts need that the styles do not give, from one proxy style over the
// application's style, shared by every control handed to it. A widget's own style does not pass
// to its children: only the control itself changes, its children and their places stay.

// Draws the frame's caption on its top border line, the line running through the caption's
// middle and broken behind it, as the layouts place frames; the styles draw the line below the
// caption, where a first row of controls would touch it.
void captiononborder(QGroupBox* frame);

// Makes the combo box's arrow button as narrow as a scroll bar's: the layout's combo boxes are
// narrow, and the style's arrow would hide part of a choice like "Benzin".
void narrowarrow(QComboBox* box);

// Draws the border of a text box, a check box, a push button or a choice box at 3:1 at least
// against the window and the box, from the palette's own colours, in light, dark and
// high-contrast palettes alike.
void contrastborder(QWidget* control);

// Whether the check boxes' indicators are copied from one drawn before in the same look, which
// gives the very pixels of a drawing (on unless turned off).
void copyindicators(bool on);

// Makes the application's style give the menu bar's extension arrow as an icon that reads its
// pictures when it is first drawn, not when the menu bar is made; it looks the same.
void deferextensionicon();

// WCAG's contrast ratio of two colours, from 1 to 21.
double contrastratio(const QColor& a, const QColor& b);
// The palette with its highlight, where selected text stands, moved so far toward black (behind
// light text) or white (behind dark text) that the selected text reads at 4.5:1 at least.
QPalette readableselection(QPalette palette);

} // namespace toolkit
