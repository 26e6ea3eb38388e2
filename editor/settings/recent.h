#pragma once

#include <QMenu>
#include <QString>
#include <QStringList>

namespace editor {

// "Zuletzt geöffnet": the files opened last, newest first, kept in the user's settings (see
// settings.h) from one run to the next.
class recentmenu : public QMenu {
    Q_OBJECT
public:
    static constexpr int maxfiles = 8;

    explicit recentmenu(QWidget* parent = nullptr);
    // Writes a list still waiting for the window's first paint.
    ~recentmenu() override;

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
