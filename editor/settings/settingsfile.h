#pragma once

// Where the settings file lies and whether QSettings may be given it: one implementation per
// system. Included by settings.cpp only.

#include <QString>

namespace editor {

QString settingsfile();

// False where the file is something QSettings must not read or write (said once on stderr).
bool usable(const QString& file, bool writing);

} // namespace editor
