#pragma once

#include <QMenu>
#include <QSettings>
#include <QString>
#include <QStringList>

namespace editor {

// The user's settings of the program, kept from one run to the next.
struct usersettings : QSettings {
    usersettings() : QSettings(QSettings::UserScope, QStringLiteral("quorvel"), QStringLiteral("quorvel")) {}
};

// "Zuletzt geöffnet": the files opened last, newest first, kept in the user's settings from one
// run to the next. The settings file is QSettings' user file for "quorvel"; tests move it with
// QSettings::setPath or XDG_CONFIG_HOME.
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
