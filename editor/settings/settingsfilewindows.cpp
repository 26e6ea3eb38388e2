#include "editor/settings/settingsfile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace editor {

// %APPDATA%\Quorvel\quorvel.ini: the settings roam with the user's profile. Qt names that folder
// only with the program's name after it, which is taken off again. An absolute XDG_CONFIG_HOME
// puts the file where Linux has it, for the tests and a portable setup.
QString settingsfile() {
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!config.isEmpty() && QDir::isAbsolutePath(config))
        return config + QStringLiteral("/quorvel/quorvel.conf");
    const QString roaming = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir::cleanPath(roaming + QStringLiteral("/../Quorvel/quorvel.ini"));
}

// Windows has no FIFOs or devices among the user's files that QSettings could block on.
bool usable(const QString& file, bool) {
    return !QFileInfo(file).isDir();
}

} // namespace editor
