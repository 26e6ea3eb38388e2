// Runs one read or save of the core in a process of its own, for the fault suites: as another
// user (permissions) or to be killed part-way (SIGKILL during a save).
//   faulthelper save SOURCE TARGET   read SOURCE, save it to TARGET; 0 saved, 1 refused
//   faulthelper load GOOD PATH       read GOOD, then PATH; 0 read, 1 refused with nothing
//                                    changed, 4 refused but something changed
// Exit code 3: the helper's own set-up failed. Messages go to standard output.
#include "faulttools.h"

#include <cstdio>
#include <cstring>

namespace {

struct printingsink : handling::messagesink {
    void showerror(const QString& text) override {
        std::fputs(text.toUtf8().constData(), stdout);
        std::fputc('\n', stdout);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return 3;
    const QString first = QString::fromLocal8Bit(argv[2]);
    const QString second = QString::fromLocal8Bit(argv[3]);
    faults::countingview view;
    handling::handlingdata data;
    if (!handling::loadfile(data, first, view))
        return 3;

    if (std::strcmp(argv[1], "save") == 0) {
        // The parent waits for this line and then picks the moment to kill.
        std::fputs("loaded\n", stdout);
        std::fflush(stdout);
        printingsink sink;
        return handling::savefile(data, second, sink) ? 0 : 1;
    }
    if (std::strcmp(argv[1], "load") == 0) {
        const QByteArray before = faults::snapshot(data);
        view.calls = 0;
        if (handling::loadfile(data, second, view))
            return 0;
        return faults::snapshot(data) == before && view.calls == 0 ? 1 : 4;
    }
    return 3;
}
