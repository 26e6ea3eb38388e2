/*
 * A single-shot timer holds the one pending run, delayed by what remains of the gap since the last
 * catch-up.
 */
#include "toolkit/pacer.h"

#include <algorithm>

namespace toolkit {

pacer::pacer(int gap, std::function<void()> run, QObject* parent)
    : QObject(parent), gap(gap), run(std::move(run)) {
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &pacer::fire);
}

void pacer::ask() {
    if (timer.isActive())
        return;
    // Before the first catch-up the gap counts as elapsed, so the delay is 0; with gap 50 and 20
    // elapsed it is 30.
    const qint64 since = last.isValid() ? last.elapsed() : gap;
    timer.start(static_cast<int>(std::max<qint64>(0, gap - since)));
}

void pacer::done() {
    timer.stop();
    last.start();
}

void pacer::fire() {
    // Restarted before run, so an ask from within run measures from this start.
    last.start();
    run();
}

} // namespace toolkit
