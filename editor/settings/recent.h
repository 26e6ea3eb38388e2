#pragma once

#include <QMenu>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <memory>

namespace editor {

// The user's settings file (see recentmenu), opened for reading or for writing; nullptr where it
// is neither a regular file nor missing, which is said once on stderr and left alone.
std::unique_ptr<QSettings> opensettings(bool writing);

// "Zuletzt geöffnet": the files opened last, newest first, kept in the user's settings from one
// run to the next. The settings file is $XDG_CONFIG_HOME/quorvel/quorvel.conf (by default under
// ~/.config), read only when it is a regular file and written only to one or a new one; tests
// move it with XDG_CONFIG_HOME.
class recentmenu : public QMenu {
    Q_OBJECT
public:
    static constexpr int maxfiles = 8;

    explicit recentmenu(QWidget* parent = nullptr);

    static QStringList files();
    // The folder of the newest file, where the open dialog starts; empty while there is none.
    static QString lastfolder();

    // Puts path first, once, and drops what is beyond maxfiles.
    void add(const QString& path);

signals:
    void chosen(const QString& path);

private:
    void refresh();
};

} // namespace editor
