// quorvel_benchmem FILE: peak memory of a process that holds FILE as read by the core. Prints
// "filebytes baselinekb peakkb"; the baseline is the same process before the read.
#include "handling/load.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

struct nullview : handling::readerview {
    void clearfields() override {}
    void clearcarlist() override {}
    void addtocarlist(const std::string&) override {}
};

// The peak resident size of this process. Not getrusage: its maximum survives execve, so a child
// of a large parent would report the parent's peak.
long maxrsskb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const long baseline = maxrsskb();
    nullview view;
    handling::handlingdata data;
    if (!handling::loadfile(data, path, view))
        return 3;
    std::printf("%lld %ld %ld\n", static_cast<long long>(QFileInfo(path).size()), baseline, maxrsskb());
    return 0;
}
