// Runs one read or save of the core in a process of its own, for the fault suites: as another
// user (permissions), to be killed part-way (SIGKILL during a save), with little address space
// (allocation failures), or where a read might block (FIFOs).
//   faulthelper save SOURCE TARGET         read SOURCE, save it to TARGET; 0 saved, 1 refused
//   faulthelper inject SOURCE TARGET       the same with the preload library's fault armed for
//                                          the save only; prints resultline of what it returned
//   faulthelper load GOOD PATH             read GOOD, then PATH; 0 read, 1 refused with nothing
//                                          changed, 4 refused but something changed
//   faulthelper savelimited SOURCE TARGET MB  read SOURCE, save it to TARGET with only MB MiB of
//                                             address space to spare, then with enough; 1
//                                             refused with TARGET unchanged, then saved
//   faulthelper loadlimited GOOD PATH MB      read GOOD, then PATH so, then with enough; 1
//                                             refused with nothing changed, then read
// Exit code 3: the helper's own set-up failed, 5: the second try failed. Failures go to
// standard output as failureline has them.
#include "faulttools.h"

#include <dlfcn.h>
#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct printingsink : handling::messagesink {
    void showfailure(const QString& path, const handling::fileresult& result) override {
        std::fputs(faults::failureline(path, result.cause).toUtf8().constData(), stdout);
        std::fputc('\n', stdout);
    }
    void showrefusal(const handling::handlingdata&, const handling::refusal& refused) override {
        std::printf("refused: row %d, column %d\n", refused.row, refused.column);
    }
};

// The address space in use, from /proc: the limit is set this much above it.
long long addressspace() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// Leaves room for this many more bytes of address space, or lifts the limit with 0.
bool limitmemory(long long room) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0)
        return false;
    limit.rlim_cur = room == 0 ? limit.rlim_max : rlim_t(addressspace() + room);
    return ::setrlimit(RLIMIT_AS, &limit) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5)
        return 3;
    const long long smallroom = argc == 5 ? std::atoll(argv[4]) << 20 : 0;
    const QString first = QString::fromLocal8Bit(argv[2]);
    const QString second = QString::fromLocal8Bit(argv[3]);
    // The reader's threads would leave malloc arenas whose reserved address space a limit
    // cannot take away; with the main arena alone, a limit fails allocations as it should.
    if (smallroom != 0)
        ::mallopt(M_ARENA_MAX, 1);
    recordingview view;
    handling::handlingdata data;
    if (!handling::loadfile(data, first, view))
        return 3;
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    printingsink sink;

    if (std::strcmp(argv[1], "save") == 0) {
        // The parent waits for this line and then picks the moment to kill.
        std::fputs("loaded\n", stdout);
        return handling::savefile(data, second, sink) ? 0 : 1;
    }
    if (std::strcmp(argv[1], "inject") == 0) {
        if (const auto arm = reinterpret_cast<void (*)()>(::dlsym(RTLD_DEFAULT, "quorvelinjectarm")))
            arm();
        struct quietsink : handling::messagesink {
            void showfailure(const QString&, const handling::fileresult&) override {}
            void showrefusal(const handling::handlingdata&, const handling::refusal&) override {}
        } quiet;
        handling::fileresult result;
        const bool saved = handling::savefile(data, second, quiet, result);
        std::fputs(faults::resultline(result).toUtf8().constData(), stdout);
        return saved ? 0 : 1;
    }
    if (std::strcmp(argv[1], "savelimited") == 0) {
        const QByteArray before = filecontent(second);
        if (smallroom <= 0 || !limitmemory(smallroom))
            return 3;
        const bool saved = handling::savefile(data, second, sink);
        if (!limitmemory(0))
            return 3;
        if (saved)
            return 0;
        if (filecontent(second) != before)
            return 4;
        return handling::savefile(data, second, sink) ? 1 : 5;
    }
    const bool limited = std::strcmp(argv[1], "loadlimited") == 0;
    if (limited || std::strcmp(argv[1], "load") == 0) {
        const QByteArray before = faults::snapshot(data);
        view.forget();
        if (limited && (smallroom <= 0 || !limitmemory(smallroom)))
            return 3;
        handling::fileresult result;
        const bool read = handling::loadfile(data, second, view, result);
        if (limited && !limitmemory(0))
            return 3;
        if (read)
            return 0;
        sink.showfailure(second, result);
        if (faults::snapshot(data) != before || !view.untouched())
            return 4;
        if (limited && !handling::loadfile(data, second, view))
            return 5;
        return 1;
    }
    return 3;
}
