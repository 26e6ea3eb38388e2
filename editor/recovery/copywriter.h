#pragma once

// Writes the recovery copy on a thread of its own, so that the window never waits for the copy
// of a large file to be built and synced. It keeps a table of its own: set anew from the
// document's after an Open or a Save (rebase), and kept in step by each change since, which the
// window hands over in a few bytes per cell. A write asked for while one runs follows it; each
// write replaces the copy whole, so a reader sees one or the other, never a mix.

#include "handling/fileio.h"
#include "handling/filestamp.h"
#include "handling/handlingdata.h"

#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace editor {

class copywriter {
public:
    // written is called on the writer's thread after each write, with its result.
    explicit copywriter(std::function<void(const handling::fileresult&)> written);
    ~copywriter();
    copywriter(const copywriter&) = delete;
    copywriter& operator=(const copywriter&) = delete;

    // The table of path, with its stamp, as it stands now; the changes handed over before are
    // in it.
    void rebase(const handling::handlingdata& table, const QString& path, const handling::filestamp& stamp);
    // A change of the table since: one cell's new text, a vehicle line put into slot, a vehicle
    // row removed.
    void setcell(int row, int column, std::string text);
    void insertcar(int slot, std::string line);
    void removecar(int row);

    // Writes the copy of the table as changed so far.
    void write();
    // Removes the copy of path; a write asked for before it is dropped.
    void remove(const QString& path);
    // Waits until everything asked for is done, at most milliseconds; false when it is not.
    bool settle(int milliseconds);

private:
    struct change {
        enum { cell, insert, drop } what;
        int row; // the row, or the slot of an insert
        int column;
        std::string text;
    };
    void run();
    void ask(change c);

    std::function<void(const handling::fileresult&)> written;
    std::mutex guard;
    std::condition_variable wake; // work for the thread
    std::condition_variable idle; // the thread finished what it was asked
    // What the window handed over, for the thread to take.
    std::optional<handling::handlingdata> newbase;
    QString newpath;
    handling::filestamp newstamp;
    std::vector<change> changes;
    std::vector<QString> removals;
    bool writewanted = false;
    bool busy = false;
    bool stopping = false;
    // The thread's own: the table as last written, and whose copy it is.
    handling::handlingdata table;
    QString path;
    handling::filestamp stamp;
    bool based = false;
    std::thread worker;
};

} // namespace editor
