#include "editor/recovery/copywriter.h"

#include "handling/recovery.h"

#include <chrono>

namespace editor {

copywriter::copywriter(
    std::function<void(const handling::fileresult&, bool, const handling::filestamp&)> written)
    : written(std::move(written)), worker([this] { run(); }) {}

copywriter::~copywriter() {
    {
        const std::lock_guard<std::mutex> hold(guard);
        stopping = true;
    }
    wake.notify_all();
    worker.join();
}

void copywriter::rebase(const handling::handlingdata& from, const QString& file,
                        const handling::filestamp& filestamp, bool ondisk) {
    // Made here, before the lock: the thread may be building a copy meanwhile. Of a table as
    // read only the rows' slots; the lines stay in the file.
    base b{file, filestamp,
           ondisk ? handling::editedlines::asread(from) : handling::editedlines::asheld(from)};
    const std::lock_guard<std::mutex> hold(guard);
    newbase = std::move(b);
    changes.clear();
}

void copywriter::ask(change c) {
    const std::lock_guard<std::mutex> hold(guard);
    changes.push_back(std::move(c));
}

void copywriter::setcell(int row, int column, std::string text) {
    ask({change::cell, row, column, std::move(text)});
}

void copywriter::setline(int slot, std::string text) {
    ask({change::line, slot, 0, std::move(text)});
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

        if (rebased)
            source = std::move(*rebased);
        for (change& c : taken) {
            if (c.what == change::cell)
                source.lines.setcell(c.row, c.column, std::move(c.text));
            else if (c.what == change::line)
                source.lines.setfileline(c.row, std::move(c.text));
            else if (c.what == change::insert)
                source.lines.insertcar(c.row, std::move(c.text));
            else
                source.lines.removecar(c.row);
        }
        taken = {};
        for (const QString& file : gone)
            handling::removerecovery(file);
        if (writing && !source.path.isEmpty()) {
            // Built twice, a piece at a time: once for the size the copy's head gives, once as it
            // is written; the file is read each time, so no copy of it is held.
            handling::fileresult result;
            std::size_t size = 0;
            bool stale = !source.lines.build(source.path, source.stamp, [&size](std::string_view piece) {
                size += piece.size();
                return true;
            });
            if (!stale) {
                result = handling::writerecovery(
                    source.path, source.stamp, size, [&](const std::function<bool(std::string_view)>& put) {
                        bool putfailed = false;
                        const bool built =
                            source.lines.build(source.path, source.stamp, [&](std::string_view piece) {
                                putfailed = putfailed || !put(piece);
                                return !putfailed;
                            });
                        // Changed on disk between the two: the copy stays as it was.
                        stale = !built && !putfailed;
                        return built;
                    });
            }
            if (written)
                written(result, stale, source.stamp);
        }

        hold.lock();
        busy = false;
        idle.notify_all();
    }
}

} // namespace editor
