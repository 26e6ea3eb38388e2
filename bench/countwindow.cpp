// quorvel_countwindow: the window bench's switches without a clock, for callgrind's instruction
// counts, which hold still on a loaded machine. Run it under
//   valgrind --tool=callgrind --collect-atstart=no ./quorvel_countwindow ours|floor [lines] [rounds]
// and only the switches are counted. "write lines path" writes the bench's file, for a start
// counted the same way (quorvel_benchwindow --startfilled path).
#include "windowbench.h"

#include "editor/window/gui.h"
#include "toolkit/toolkit.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPaintEvent>
#include <QTemporaryDir>

#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

// Paint events during the counted switches, by class and object name, with their pixels.
class painttally : public QObject {
public:
    bool on = false;
    std::map<std::string, std::pair<long, long>> seen;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (on && e->type() == QEvent::Paint) {
            long pixels = 0;
            for (const QRect& r : static_cast<QPaintEvent*>(e)->region())
                pixels += long(r.width()) * r.height();
            auto& [count, area] = seen[std::string(watched->metaObject()->className()) + " " +
                                       watched->objectName().toStdString()];
            ++count;
            area += pixels;
        }
        return false;
    }
};

} // namespace

int main(int argc, char* argv[]) {
    using namespace bench;
    if (argc == 4 && std::strcmp(argv[1], "write") == 0) {
        QFile file(QString::fromLocal8Bit(argv[3]));
        const QByteArray bytes = feelfile(std::atoi(argv[2]));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? 0 : 1;
    }
    if (argc < 2 || (std::strcmp(argv[1], "ours") != 0 && std::strcmp(argv[1], "floor") != 0)) {
        std::fprintf(stderr, "usage: quorvel_countwindow ours|floor [lines] [rounds] | write lines path\n");
        return 2;
    }
    QApplication app(argc, argv);
    const bool floorside = std::strcmp(argv[1], "floor") == 0;
    const int lines = argc > 2 ? std::atoi(argv[2]) : 2000;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 10;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("count.cfg"));
    {
        QFile file(path);
        const QByteArray bytes = feelfile(lines);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 1;
    }
    toolkit::dialogscript dialogs;
    toolkit::messagerecorder messages;
    std::unique_ptr<QWidget> window;
    side s;
    if (floorside) {
        auto* made = new floorwindow(path);
        window.reset(made);
        s = {made, made->list(), [made] { return made->shown(); },
             [made](int entry) { return made->rowat(entry); }};
    } else {
        auto* made = new editor::gui;
        window.reset(made);
        made->openpath(path);
        auto* box = made->findChild<toolkit::combobox*>(QStringLiteral("cardropdown"));
        s = {made, box, [made] { return made->currentcarnr(); },
             [box](int entry) { return box->entrydata(entry); }};
    }
    window->show();
    settle(300);
    // One round of each kind untimed, so that caches and lazily made parts are in place.
    switches(s, 1);
    painttally tally;
    app.installEventFilter(&tally);
    tally.on = true;
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    const std::vector<times> taken = switches(s, rounds);
    CALLGRIND_TOGGLE_COLLECT;
    tally.on = false;
    if (taken.size() != 3) {
        std::fprintf(stderr, "a switch did not show the vehicle it chose\n");
        return 1;
    }
    long events = 0, pixels = 0;
    for (const auto& [name, seen] : tally.seen) {
        std::printf("%6ld paints %9ld pixels  %s\n", seen.first, seen.second, name.c_str());
        events += seen.first;
        pixels += seen.second;
    }
    std::printf("%d switches counted: %ld paint events, %ld pixels\n", 3 * rounds + 1, events, pixels);
    return 0;
}
