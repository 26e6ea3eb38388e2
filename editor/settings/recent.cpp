#include "editor/settings/recent.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

namespace editor {

namespace {

const char* const filekey = "recent/files";

QString settingsfile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/quorvel/quorvel.conf");
}

enum class use { reading, writing };

// QSettings would block on a FIFO and replace whatever a link points at, a device too: it is
// given the file only where that is a regular one, or none yet (and, for reading, a dangling
// link). Anything else is said once on stderr and left alone.
bool usable(const QString& file, use way) {
    const QByteArray name = QFile::encodeName(file);
    struct stat info;
    if (::lstat(name.constData(), &info) != 0)
        return errno == ENOENT;
    if (S_ISLNK(info.st_mode) && ::stat(name.constData(), &info) != 0) {
        if (errno == ENOENT && way == use::reading)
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

struct usersettings : QSettings {
    explicit usersettings(const QString& file) : QSettings(file, QSettings::IniFormat) {}
};

} // namespace

std::unique_ptr<QSettings> opensettings(bool writing) {
    const QString file = settingsfile();
    if (!usable(file, writing ? use::writing : use::reading))
        return nullptr;
    return std::make_unique<usersettings>(file);
}

recentmenu::recentmenu(QWidget* parent) : QMenu(QStringLiteral("&Zuletzt geöffnet"), parent) {
    setObjectName(QStringLiteral("menurecent"));
    // Another run of the program may have added files since.
    connect(this, &QMenu::aboutToShow, this, &recentmenu::refresh);
    refresh();
}

QStringList recentmenu::files() {
    const std::unique_ptr<QSettings> kept = opensettings(false);
    if (!kept)
        return {};
    QStringList all = kept->value(QLatin1String(filekey)).toStringList();
    all.removeAll(QString());
    return all.mid(0, maxfiles);
}

QString recentmenu::lastfolder() {
    const QStringList all = files();
    return all.isEmpty() ? QString() : QFileInfo(all.constFirst()).absolutePath();
}

void recentmenu::add(const QString& path) {
    QStringList all = files();
    all.removeAll(path);
    all.prepend(path);
    if (const std::unique_ptr<QSettings> kept = opensettings(true)) {
        kept->setValue(QLatin1String(filekey), all.mid(0, maxfiles));
        kept->sync();
    }
    // The entries are rebuilt when the menu opens next: the one chosen may be running this.
    menuAction()->setEnabled(true);
}

void recentmenu::refresh() {
    clear();
    const QStringList all = files();
    for (int i = 0; i < all.size(); ++i) {
        const QString path = all.at(i);
        QString shown = QDir::toNativeSeparators(path);
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* item = addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        item->setObjectName(QStringLiteral("recent(%1)").arg(i + 1));
        connect(item, &QAction::triggered, this, [this, path] { emit chosen(path); });
    }
    menuAction()->setEnabled(!all.isEmpty());
}

} // namespace editor
