#pragma once

class QGroupBox;

namespace toolkit {

// Draws the frame's caption on its top border line, the line running through the caption's
// middle and broken behind it, as the layouts place frames; the styles draw the line below the
// caption, where a first row of controls would touch it. Only the frame's look changes: its
// children and their places stay as they are.
void captiononborder(QGroupBox* frame);

} // namespace toolkit
