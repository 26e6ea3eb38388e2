#include "editor/settings/settingsfile.h"

#include <QFile>
#include <QSet>
#include <QStandardPaths>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

namespace editor {

QString settingsfile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/quorvel/quorvel.conf");
}

// QSettings would block on a FIFO and replace whatever a link points at, a device too: it is
// given the file only where that is a regular one, or none yet (and, for reading, a dangling
// link). Anything else is said once on stderr and left alone.
bool usable(const QString& file, bool writing) {
    const QByteArray name = QFile::encodeName(file);
    struct stat info;
    if (::lstat(name.constData(), &info) != 0)
        return errno == ENOENT;
    if (S_ISLNK(info.st_mode) && ::stat(name.constData(), &info) != 0) {
        if (errno == ENOENT && !writing)
            return true;
    } else if (S_ISREG(info.st_mode)) {
        return true;
    }
    static QSet<QString> told;
    if (!told.contains(file)) {
        told.insert(file);
        const QString line = QStringLiteral("quorvel: Die Einstellungsdatei %1 ist keine gewöhnliche Datei; "
                                            "sie wird nicht gelesen und nicht geschrieben.\n")
                                 .arg(file);
        std::fputs(line.toLocal8Bit().constData(), stderr);
    }
    return false;
}

} // namespace editor
