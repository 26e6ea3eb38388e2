#pragma once

// Writes the recovery copy on a thread of its own, so that the window never waits for the copy
// of a large file to be built and synced. It holds no table: the lines as read it takes from
// the file the document was read from or saved to, each time a copy is built, and of the
// changes since only the changed rows' cells and lines and the places of vehicles added or
// removed, which the window hands over in a few bytes per cell. A write asked for while one runs
// follows it; each write replaces the copy whole, so a reader sees one or the other, never a mix.

#include "handling/editedlines.h"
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
    // written is called on the writer's thread after each write, with its result; stale when
    // the file is no longer what was read with the stamp base (changed on disk), and a rebase
    // with the table is due unless one came since.
    explicit copywriter(
        std::function<void(const handling::fileresult&, bool stale, const handling::filestamp& base)>
            written);
    ~copywriter();
    copywriter(const copywriter&) = delete;
    copywriter& operator=(const copywriter&) = delete;

    // The table is what path holds on disk, with stamp, as read into table; or table as it
    // stands (restored edits, a file changed on disk since). The changes handed over before are
    // in it.
    void rebase(const handling::handlingdata& table, const QString& path, const handling::filestamp& stamp,
                bool ondisk);
    // A change of the table since: one cell's new text, a vehicle line put into slot, a vehicle
    // row removed.
    void setcell(int row, int column, std::string text);
    // A line no vehicle row holds, as the document holds it now (a bike, boat or aircraft line).
    void setline(int slot, std::string text);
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
        enum { cell, line, insert, drop } what;
        int row; // the row, or the slot of an insert
        int column;
        std::string text;
    };
    // The file the copy belongs to, and its lines with the changes since.
    struct base {
        QString path;
        handling::filestamp stamp;
        handling::editedlines lines;
    };
    void run();
    void ask(change c);

    std::function<void(const handling::fileresult&, bool, const handling::filestamp&)> written;
    std::mutex guard;
    std::condition_variable wake; // work for the thread
    std::condition_variable idle; // the thread finished what it was asked
    // What the window handed over, for the thread to take.
    std::optional<base> newbase;
    std::vector<change> changes;
    std::vector<QString> removals;
    bool writewanted = false;
    bool busy = false;
    bool stopping = false;
    // The thread's own.
    base source;
    std::thread worker;
};

} // namespace editor
