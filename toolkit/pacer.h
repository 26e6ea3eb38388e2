#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace toolkit {

// Twenty times a second: a window beside the one typed in still looks live.
inline constexpr int followgap = 50;

// Runs a window's catch-up with the document once the event loop is free, and no more often
// than every gap milliseconds while changes keep coming: an edit after a pause is followed at
// once, keys typed faster than that are followed together. A window that is not the one typed
// in then repaints a few times a second, not once per key.
class pacer : public QObject {
public:
    pacer(int gap, std::function<void()> run, QObject* parent);

    // A change came: catch up soon.
    void ask();
    // The window caught up by itself (before acting on its list): nothing is due.
    void done();
    bool due() const { return timer.isActive(); }

private:
    void fire();

    int gap;
    std::function<void()> run;
    QTimer timer;
    QElapsedTimer last; // since the last catch-up
};

} // namespace toolkit
