#pragma once

// Work split in runs side by side, for the reader and the writer of large files. Included by
// load.cpp and save.cpp only.

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <exception>
#include <vector>

namespace handling {

// How many runs of at least least items each the items make, at most one per core and 8.
inline int runsfor(long long items, long long least) {
    const long long cores = QThread::idealThreadCount();
    return static_cast<int>(std::clamp(std::min(items / least, cores), 1LL, 8LL));
}

// Calls job(k) for k from 0 to runs - 1: the first here, the others on the threads of Qt's
// global pool, which stay from one call to the next (starting a thread costs about as much as a
// run), or here as well when the pool has no thread free. The jobs touch nothing another
// touches. The first exception a job throws is thrown here once all are done.
template <typename F> void inruns(int runs, F job) {
    std::vector<std::exception_ptr> failed(static_cast<std::size_t>(runs));
    const auto run = [&](int k) noexcept {
        try {
            job(k);
        } catch (...) {
            failed[static_cast<std::size_t>(k)] = std::current_exception();
        }
    };
    QSemaphore done;
    int pooled = 0;
    for (int k = 1; k < runs; ++k) {
        bool started = false;
        try {
            started = QThreadPool::globalInstance()->tryStart([&run, &done, k] {
                run(k);
                done.release();
            });
        } catch (const std::exception&) {
            // Run here, below.
        }
        if (started)
            ++pooled;
        else
            run(k);
    }
    run(0);
    done.acquire(pooled);
    for (const std::exception_ptr& failure : failed)
        if (failure)
            std::rethrow_exception(failure);
}

} // namespace handling
