#include "editor/settings/recent.h"

#include "editor/settings/settings.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QTimer>

#include <optional>
#include <utility>

namespace editor {

namespace {

// A start with another file than the last one writes the settings file, syncs and all: the list
// waits for the window's first paint, and goes to the file before anyone reads it.
std::optional<QStringList> pending;

void writepending() {
    if (pending)
        setrecentfiles(*std::exchange(pending, std::nullopt));
}

// Writes the pending list once the window and its children are painted, then goes.
class afterpaint : public QObject {
public:
    explicit afterpaint(QWidget* window) : QObject(window) {
        setObjectName(QStringLiteral("recentafterpaint"));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint && !done) {
            done = true;
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                writepending();
                deleteLater();
            });
        }
        return false;
    }

private:
    bool done = false;
};

} // namespace

recentmenu::recentmenu(QWidget* parent) : QMenu(QStringLiteral("&Zuletzt geöffnet"), parent) {
    setObjectName(QStringLiteral("menurecent"));
    // Another run of the program may have added files since.
    connect(this, &QMenu::aboutToShow, this, &recentmenu::refresh);
    refresh();
}

recentmenu::~recentmenu() {
    writepending();
}

QStringList recentmenu::files() {
    writepending();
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
    if (all != before) {
        // The window this menu belongs to, past the menus it hangs in.
        QWidget* window = parentWidget();
        while (window && (qobject_cast<QMenu*>(window) || !window->isWindow()))
            window = window->parentWidget();
        if (window && !window->isVisible()) {
            pending = all;
            if (!window->findChild<QObject*>(QStringLiteral("recentafterpaint"), Qt::FindDirectChildrenOnly))
                new afterpaint(window);
        } else {
            setrecentfiles(all);
        }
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
