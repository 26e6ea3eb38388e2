// quorvel_benchmem FILE: peak memory of a process that holds FILE as read by the core. Prints
// "filebytes baselinekb peakkb"; the baseline is the same process before the read.
#include "handling/load.h"

#include <QFileInfo>

#include <sys/resource.h>

#include <cstdio>

namespace {

struct nullview : handling::readerview {
    void clearfields() override {}
    void clearcarlist() override {}
    void addtocarlist(const std::string&) override {}
};

long maxrsskb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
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
