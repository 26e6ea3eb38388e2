#pragma once

// The window's zoom: steps of 25 % from 100 to 200, kept in the settings once the user picks
// one; until then the step the desktop's font asks for.

namespace editor {

inline constexpr int zoomsteps[] = {100, 125, 150, 175, 200};

// The step nearest to the font's size over 9 points, Qt's and most desktops' default; 100 %
// for a font of 9 points or less.
int desktopzoom(double points);
// The zoom the user last picked, else the desktop's (the application font's).
int startzoom();
// The step after (direction 1) or before (-1) percent, at the ends percent's own.
int nextzoom(int percent, int direction);
// Sets the zoom of every window and keeps it for the next start.
void choosezoom(int percent);

} // namespace editor
