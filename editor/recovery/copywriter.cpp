#include "editor/recovery/copywriter.h"

#include "handling/load.h"
#include "handling/recovery.h"
#include "handling/save.h"

#include <chrono>

namespace editor {

copywriter::copywriter(std::function<void(const handling::fileresult&, bool)> written)
    : written(std::move(written)), worker([this] { run(); }) {}

copywriter::~copywriter() {
    {
        const std::lock_guard<std::mutex> hold(guard);
        stopping = true;
    }
    wake.notify_all();
    worker.join();
}

void copywriter::setbase(base b) {
    const std::lock_guard<std::mutex> hold(guard);
    newbase = std::move(b);
    changes.clear();
}

void copywriter::rebase(const QString& file, const handling::filestamp& filestamp) {
    base b;
    b.path = file;
    b.stamp = filestamp;
    setbase(std::move(b));
}

void copywriter::rebase(const handling::handlingdata& from, const QString& file,
                        const handling::filestamp& filestamp) {
    // Copied here, before the lock: the thread may be building a copy meanwhile.
    base b;
    b.ondisk = false;
    b.table = from;
    b.path = file;
    b.stamp = filestamp;
    setbase(std::move(b));
}

bool copywriter::load() {
    table.emplace();
    if (!source.ondisk) {
        *table = std::move(source.table);
        source.table = {};
        return true;
    }
    // The window read the file with this stamp; a file changed since is not what it holds.
    handling::fileresult read;
    if (handling::stampof(source.path) != source.stamp || !handling::loadfile(*table, source.path, read) ||
        handling::stampof(source.path) != source.stamp) {
        table.reset();
        return false;
    }
    return true;
}

void copywriter::ask(change c) {
    const std::lock_guard<std::mutex> hold(guard);
    changes.push_back(std::move(c));
}

void copywriter::setcell(int row, int column, std::string text) {
    ask({change::cell, row, column, std::move(text)});
}

void copywriter::insertcar(int slot, std::string line) {
    ask({change::insert, slot, 0, std::move(line)});
}

void copywriter::removecar(int row) {
    ask({change::drop, row, 0, {}});
}

void copywriter::write() {
    {
        const std::lock_guard<std::mutex> hold(guard);
        writewanted = true;
    }
    wake.notify_all();
}

void copywriter::remove(const QString& file) {
    {
        const std::lock_guard<std::mutex> hold(guard);
        writewanted = false;
        removals.push_back(file);
    }
    wake.notify_all();
}

bool copywriter::settle(int milliseconds) {
    std::unique_lock<std::mutex> hold(guard);
    return idle.wait_for(hold, std::chrono::milliseconds(milliseconds),
                         [this] { return !busy && !writewanted && removals.empty(); });
}

void copywriter::run() {
    std::unique_lock<std::mutex> hold(guard);
    for (;;) {
        wake.wait(hold, [this] { return stopping || writewanted || !removals.empty(); });
        // What was asked before the end is done first: a copy dropped on closing goes.
        if (stopping && !writewanted && removals.empty())
            return;
        // Taken whole under the lock; the window goes on handing over changes meanwhile.
        busy = true;
        std::optional<base> rebased = std::move(newbase);
        newbase.reset();
        std::vector<change> taken;
        taken.swap(changes);
        std::vector<QString> gone;
        gone.swap(removals);
        const bool writing = writewanted;
        writewanted = false;
        hold.unlock();

        if (rebased) {
            // The table goes until a copy is due again: no second table of a file held unedited.
            source = std::move(*rebased);
            table.reset();
        }
        bool stale = false;
        if (!table && (writing || !taken.empty()))
            stale = !load();
        if (table) {
            for (const change& c : taken) {
                if (c.what == change::cell)
                    table->setcell(c.row, c.column, c.text);
                else if (c.what == change::insert)
                    table->insertcar(c.row, c.text);
                else
                    table->removecar(c.row);
            }
        }
        for (const QString& file : gone)
            handling::removerecovery(file);
        if (writing && !source.path.isEmpty() && (table || stale)) {
            handling::fileresult result;
            if (table)
                result = handling::writerecovery(source.path, source.stamp, handling::savedbytes(*table));
            if (written)
                written(result, stale);
        }

        hold.lock();
        busy = false;
        idle.notify_all();
    }
}

} // namespace editor
