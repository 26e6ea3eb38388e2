#pragma once

// Work split in runs side by side, for the reader and the writer of large files. Included by
// load.cpp and save.cpp only.

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <vector>

namespace handling {

// How many runs of at least least items each the items make, at most one per core and 8.
// QUORVEL_SMALL_RUNS lets a single item make a run on any number of cores, so that the
// sanitizer build's tests and the fuzz targets take every file through the runs' borders.
inline int runsfor(long long items, long long least) {
#ifdef QUORVEL_SMALL_RUNS
    least = 1;
    const long long cores = 8;
#else
    const long long cores = QThread::idealThreadCount();
#endif
    return static_cast<int>(std::clamp(std::min(items / least, cores), 1LL, 8LL));
}

// Where run k of runs begins when items are split evenly: runs from 0 to runs - 1, and
// runstart(items, runs, runs) == items.
inline long long runstart(long long items, int runs, int k) {
    return items * k / runs;
}

// Calls job(k) for k from 0 to runs - 1, on this thread and the threads of Qt's global pool,
// which stay from one call to the next (starting a thread costs about as much as a run). A job
// goes to whichever thread takes it first, and this one takes every job no pool thread has
// begun, so the jobs get done even when the pool cannot start a thread; a pool thread that
// comes too late finds its job taken and touches nothing else. The jobs touch nothing another
// touches. The first exception a job throws is thrown here once all are done.
template <typename F> void inruns(int runs, F job) {
    struct shared {
        explicit shared(int runs) : taken(static_cast<std::size_t>(runs)) {}
        std::vector<std::atomic<bool>> taken;
        QSemaphore done; // released by each job a pool thread took, when it is done
    };
    const auto state = std::make_shared<shared>(runs);
    std::vector<std::exception_ptr> failed(static_cast<std::size_t>(runs));
    const auto run = [&](int k) noexcept {
        try {
            job(k);
        } catch (...) {
            failed[static_cast<std::size_t>(k)] = std::current_exception();
        }
    };
    for (int k = 1; k < runs; ++k) {
        try {
            QThreadPool::globalInstance()->tryStart([state, &run, k] {
                if (state->taken[static_cast<std::size_t>(k)].exchange(true))
                    return;
                run(k);
                state->done.release();
            });
        } catch (const std::exception&) {
            // This thread takes the job below.
        }
    }
    int pooled = 0;
    for (int k = 0; k < runs; ++k) {
        if (state->taken[static_cast<std::size_t>(k)].exchange(true))
            ++pooled;
        else
            run(k);
    }
    state->done.acquire(pooled);
    for (const std::exception_ptr& failure : failed)
        if (failure)
            std::rethrow_exception(failure);
}

} // namespace handling
