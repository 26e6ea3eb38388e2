#include "editor/settings/recent.h"

#include "editor/settings/settings.h"

#include <QDir>
#include <QFileInfo>

namespace editor {

recentmenu::recentmenu(QWidget* parent) : QMenu(QStringLiteral("&Zuletzt geöffnet"), parent) {
    setObjectName(QStringLiteral("menurecent"));
    // Another run of the program may have added files since.
    connect(this, &QMenu::aboutToShow, this, &recentmenu::refresh);
    refresh();
}

QStringList recentmenu::files() {
    QStringList all = recentfiles();
    all.removeAll(QString());
    return all.mid(0, maxfiles);
}

QString recentmenu::lastfolder() {
    const QStringList all = files();
    return all.isEmpty() ? QString() : QFileInfo(all.constFirst()).absolutePath();
}

void recentmenu::add(const QString& path) {
    const QStringList before = files();
    QStringList all = before;
    all.removeAll(path);
    all.prepend(path);
    all = all.mid(0, maxfiles);
    // The file opened last again, as at most starts: the settings file stays as it is, unsynced.
    if (all != before)
        setrecentfiles(all);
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
