// quorvel_benchwindow: what a user waits for in the editor window, side by side with the floor
// program, on the platform it is started on (an X server or offscreen), then a table of the
// figures against their targets. Every Open records a recent file: run it with a
// XDG_CONFIG_HOME of its own, as scripts/bench does.
#include "windowbench.h"

#include "editor/window/gui.h"
#include "toolkit/toolkit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QUndoStack>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace bench {

namespace {

QString writefile(const QDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// The editor window with the file open, as the user has it: shown, the list focused.
struct quorvel {
    toolkit::dialogscript dialogs;
    toolkit::messagerecorder messages;
    std::unique_ptr<editor::gui> window = std::make_unique<editor::gui>();
    QComboBox* list = window->findChild<QComboBox*>(QStringLiteral("cardropdown"));
    QLineEdit* mass = window->findChild<QLineEdit*>(QStringLiteral("Text(2)"));

    explicit quorvel(const QString& path) {
        window->openpath(path);
        window->show();
        settle(200);
    }
    side asside() const {
        auto* box = static_cast<toolkit::combobox*>(list);
        return {window.get(), list, [this] { return window->currentcarnr(); },
                [box](int entry) { return box->entrydata(entry); }};
    }
    QAction* action(const char* name) const { return window->findChild<QAction*>(QLatin1String(name)); }
    // The user's edit of the shown vehicle's mass, as typing gives it to the form.
    void editmass(const QString& text) {
        mass->setText(text);
        emit mass->textEdited(text);
    }
};

struct steptimes {
    times undo, redo, undopaint;
};

// An undo and a redo of a step of another vehicle than the one shown: the handler up to the
// vehicle shown and named in the list, and apart from it the repaint.
steptimes anotherstep(quorvel& q, int rounds) {
    const int count = q.window->table().carcount();
    const int edited = count / 3, other = count - 2;
    q.window->showcar(edited);
    q.editmass(q.mass->text() + QLatin1Char('5'));
    steptimes taken;
    QElapsedTimer clock;
    for (int i = -2; i < 2 * rounds; ++i) {
        q.window->showcar(other);
        painted();
        QCoreApplication::processEvents();
        const bool undo = (i + 2) % 2 == 0;
        clock.start();
        q.action(undo ? "menuundo" : "menuredo")->trigger();
        const double handler = double(clock.nsecsElapsed()) / 1e6;
        clock.start();
        painted();
        const double paint = double(clock.nsecsElapsed()) / 1e6;
        if (q.window->currentcarnr() != edited)
            return {};
        if (i < 0)
            continue;
        (undo ? taken.undo : taken.redo).ms.push_back(handler);
        if (undo)
            taken.undopaint.ms.push_back(paint);
    }
    return taken;
}

// Watches a window for its first paint.
class firstpaint : public QObject {
public:
    bool seen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        seen = seen || event->type() == QEvent::Paint;
        return false;
    }
};

// The preview after edits of the mass of that many vehicles, spread over the file: from the
// command to its window painted.
times preview(quorvel& q, int edits, int rounds) {
    const int count = q.window->table().carcount();
    for (int k = 0; k < edits; ++k) {
        q.window->showcar(1 + int(qint64(k) * (count - 1) / (edits - 1)));
        q.editmass(q.mass->text() + QLatin1Char('1'));
    }
    if (q.window->undostack()->count() < edits)
        return {};
    times taken;
    QElapsedTimer clock;
    for (int i = -1; i < rounds; ++i) {
        settle(50);
        clock.start();
        q.action("menupreview")->trigger();
        QDialog* shown = nullptr;
        for (QDialog* dialog : q.window->findChildren<QDialog*>())
            if (dialog->isVisible())
                shown = dialog;
        if (!shown)
            return {};
        firstpaint watch;
        shown->installEventFilter(&watch);
        while (!watch.seen && clock.elapsed() < 20000)
            QCoreApplication::processEvents();
        QGuiApplication::sync();
        if (i >= 0)
            taken.ms.push_back(double(clock.nsecsElapsed()) / 1e6);
        shown->removeEventFilter(&watch);
        shown->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return taken;
}

// Save with one edit since the last, through the window's command; empty if one failed.
times saveoneedit(quorvel& q, int rounds) {
    times taken;
    QElapsedTimer clock;
    for (int i = -1; i < rounds; ++i) {
        q.editmass(i % 2 ? QStringLiteral("1500.0") : QStringLiteral("1400.0"));
        clock.start();
        q.action("menusave")->trigger();
        if (i >= 0)
            taken.ms.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (q.window->isWindowModified() || !q.messages.texts().isEmpty())
            return {};
    }
    return taken;
}

struct verdict {
    double ratio; // at most this times the floor; 0 for none
    double ms;    // and under this; 0 for none
};

void row(const char* what, const times& ours, const times& floor, verdict target, const char* note = "") {
    const double q = ours.median(), f = floor.median();
    char measured[64], against[48] = "-", goal[48] = "";
    if (q < 0)
        std::snprintf(measured, sizeof measured, "%10s", "failed");
    else
        std::snprintf(measured, sizeof measured, "%8.2f ms (p90 %7.2f)", q, ours.p90());
    if (f > 0)
        std::snprintf(against, sizeof against, "%8.2f ms %5.2f x", f, q / f);
    if (target.ratio > 0 && target.ms > 0)
        std::snprintf(goal, sizeof goal, "<= %.1f x, < %g ms", target.ratio, target.ms);
    else if (target.ratio > 0)
        std::snprintf(goal, sizeof goal, "<= %.1f x floor", target.ratio);
    else if (target.ms > 0)
        std::snprintf(goal, sizeof goal, "< %g ms", target.ms);
    const bool ok = q >= 0 && (target.ratio <= 0 || (f > 0 && q <= target.ratio * f)) &&
                    (target.ms <= 0 || q < target.ms);
    std::printf("%-40s %-28s %-20s %-20s %-4s %s\n", what, measured, against, goal,
                target.ratio > 0 || target.ms > 0 ? (ok ? "ok" : "OVER") : "", note);
}

// The rows of steps over many cells and of one key typed with every window open.
// only names one of take, paste and key to measure that alone; takerounds how often to take all.
int stepsrows(const QDir& here, const QString& big, const QString& middle, const std::string& only,
              int takerounds) {
    const QString other = differentcopy(big, here.filePath(QStringLiteral("other.cfg")));
    const auto wanted = [&](const char* name) { return only.empty() || only == name; };
    const manysteps all = wanted("take") ? takeall(big, other, takerounds) : manysteps();
    const manysteps pasted = wanted("paste") ? paste(big, 5) : manysteps();
    const manysteps pasted20000 = wanted("paste") ? paste(middle, 5) : manysteps();
    const times alone = wanted("key") ? keytyped(big, other, false, 30) : times();
    const times open = wanted("key") ? keytyped(big, other, true, 30) : times();
    // The other windows follow keys typed back to back together; a key after a pause at once.
    const times paused = wanted("key") ? keytyped(big, other, true, 30, 100) : times();
    const times alonepaused = wanted("key") ? keytyped(big, other, false, 30, 100) : times();
    std::printf("\n%-40s %-28s %-20s %-20s\n", "steps and windows", "Quorvel", "against, ratio", "target");
    if (wanted("take")) {
        row("undo of Alle übernehmen, table open", all.undo, all.step, {2, 1000}, "against the take");
        row("redo of Alle übernehmen, table open", all.redo, all.step, {2, 1000}, "against the take");
    }
    if (wanted("paste")) {
        row("undo of a 10000-cell paste, 200000", pasted.undo, pasted.step, {2, 100}, "against the paste");
        row("undo of a 10000-cell paste, 20000", pasted20000.undo, pasted20000.step, {2, 100},
            "against the paste");
    }
    if (wanted("key")) {
        row("one key, all windows open", open, alone, {2, 16}, "against the key with nothing open");
        row("the same, one key after a pause", paused, alonepaused, {0, 16}, "every window followed at once");
    }
    return 0;
}

// The starts of the editor, the floor and the plain program, their rounds taken in turn.
struct starts {
    times big, bigfloor, bigplain, small, smallfloor;
};
starts startrounds(const QString& big, const QString& small, int rounds) {
    starts taken;
    const auto add = [](times& all, const times& more) {
        all.ms.insert(all.ms.end(), more.ms.begin(), more.ms.end());
    };
    for (int i = 0; i < rounds; ++i) {
        add(taken.big, starttofilled(big, startchildoption, 1));
        add(taken.bigfloor, starttofilled(big, floorchildoption, 1));
        add(taken.bigplain, starttofilled(big, plainchildoption, 1));
        add(taken.small, starttofilled(small, startchildoption, 1));
        add(taken.smallfloor, starttofilled(small, floorchildoption, 1));
    }
    return taken;
}
void startrows(const starts& s) {
    row("start to filled window, 200000 lines", s.big, s.bigfloor, {1.2, 0});
    row("start to filled window, 500 lines", s.small, s.smallfloor, {1.2, 0});
    // No slower than a plain program that reads the file and fills such a box: the floor is
    // the least such a window costs, not a slowed one.
    row("floor's start, 200000 lines", s.bigfloor, s.bigplain, {1.1, 0},
        "against a plain program: read, sort, box, edits");
}

// The Save row alone, ours and the floor's rounds taken in turn.
int saverows(quorvel& q, floorwindow& floor, const QString& floorcopy, int rounds) {
    times saved, savedfloor;
    const int shownrow = floor.shown();
    for (int i = 0; i < rounds; ++i) {
        const times ours = saveoneedit(q, 1);
        saved.ms.insert(saved.ms.end(), ours.ms.begin(), ours.ms.end());
        const times theirs = measure(1, [&floor, &floorcopy, shownrow](int round) {
            floor.save(floorcopy, shownrow,
                       round % 2 ? QByteArray("ADMIRAL\t1500.0") : QByteArray("ADMIRAL\t1400.0"));
        });
        savedfloor.ms.insert(savedfloor.ms.end(), theirs.ms.begin(), theirs.ms.end());
    }
    row("Save with one edit", saved, savedfloor, {1.5, 0}, "floor: an atomic write of the same bytes");
    return 0;
}

} // namespace

} // namespace bench

int main(int argc, char* argv[]) {
    using namespace bench;
    if (argc == 3 &&
        (std::strcmp(argv[1], startchildoption) == 0 || std::strcmp(argv[1], floorchildoption) == 0 ||
         std::strcmp(argv[1], plainchildoption) == 0))
        return startchild(argc, argv);
    QApplication app(argc, argv);
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    // --steps [take|paste|key [rounds]]: the rows of steps over many cells and of typing with
    // every window open alone.
    const bool stepsonly = argc > 1 && std::strcmp(argv[1], "--steps") == 0;
    const int rounds = quick ? 5 : 30;
    QTemporaryDir dir;
    const QDir here(dir.path());
    const QString big = writefile(here, QStringLiteral("big.cfg"), feelfile(200000));
    const QString small = writefile(here, QStringLiteral("small.cfg"), feelfile(500));
    const QString middle = writefile(here, QStringLiteral("middle.cfg"), feelfile(20000));
    const QString floorcopy = writefile(here, QStringLiteral("floor.cfg"), feelfile(200000));
    const QString platform = QGuiApplication::platformName();
    std::printf("window bench on %s, %d rounds each\n", qPrintable(platform), rounds);
    if (stepsonly)
        return stepsrows(here, big, middle, argc > 2 ? argv[2] : "", argc > 3 ? std::atoi(argv[3]) : 2);

    // --start [rounds], --save [rounds]: those rows alone.
    const bool startonly = argc > 1 && std::strcmp(argv[1], "--start") == 0;
    const bool saveonly = argc > 1 && std::strcmp(argv[1], "--save") == 0;
    const int only = argc > 2 ? std::atoi(argv[2]) : 0;
    if (startonly) {
        startrows(startrounds(big, small, only > 0 ? only : 11));
        return 0;
    }
    if (saveonly) {
        quorvel q(big);
        floorwindow floor(big);
        return saverows(q, floor, floorcopy, only > 0 ? only : 15);
    }

    const starts started = startrounds(big, small, quick ? 3 : 11);

    steptimes step20000;
    {
        quorvel q(middle);
        step20000 = anotherstep(q, 3 * rounds);
    }
    auto q = std::make_unique<quorvel>(big);
    auto floor = std::make_unique<floorwindow>(big);
    floor->show();
    settle(200);
    const side ours = q->asside();
    const side theirs = {floor.get(), floor->list(), [&floor] { return floor->shown(); },
                         [&floor](int entry) { return floor->rowat(entry); }};
    // Each side's rounds in blocks taken in turn, so that a stretch of load on the shared
    // machine falls on both.
    const int blocks = quick ? 1 : 5, perblock = rounds / blocks;
    std::vector<times> switched(3), switchedfloor(3);
    times down, downfloor, typed, typedfloor;
    long ourpaints = 0, floorpaints = 0;
    const auto add = [](times& all, const times& more) {
        all.ms.insert(all.ms.end(), more.ms.begin(), more.ms.end());
        return !more.ms.empty();
    };
    bool ok = true;
    for (int b = 0; b < blocks; ++b)
        for (const bool floorside : {false, true}) {
            const side& s = floorside ? theirs : ours;
            const long paints = paintcount();
            const std::vector<times> some = switches(s, perblock);
            (floorside ? floorpaints : ourpaints) += paintcount() - paints;
            for (size_t k = 0; k < 3 && some.size() == 3; ++k)
                add((floorside ? switchedfloor : switched)[k], some[k]);
            ok = ok && some.size() == 3 && add(floorside ? downfloor : down, downkeys(s, perblock)) &&
                 add(floorside ? typedfloor : typed, typedenter(s, perblock));
        }
    if (!ok)
        std::printf("a switch, Down or typed name + Enter did not show the vehicle it chose\n");
    const steptimes step = anotherstep(*q, 3 * rounds);
    const times saved = saveoneedit(*q, quick ? 3 : 7);
    const int shownrow = floor->shown();
    const times savedfloor = measure(quick ? 3 : 7, [&floor, &floorcopy, shownrow](int round) {
        floor->save(floorcopy, shownrow,
                    round % 2 ? QByteArray("ADMIRAL\t1500.0") : QByteArray("ADMIRAL\t1400.0"));
    });
    const times previewed = preview(*q, 1000, quick ? 2 : 5);

    std::printf("\n%-40s %-28s %-20s %-20s\n", ("window, " + platform.toStdString()).c_str(), "Quorvel",
                "floor, ratio", "target");
    startrows(started);
    const char* kinds[] = {"switch to the first entry", "switch to the middle entry",
                           "switch to the last entry"};
    for (size_t k = 0; k < 3; ++k)
        row(kinds[k], switched[k], switchedfloor[k], {1.5, 16});
    const double switchcount = double(blocks * (3 * perblock + 1));
    std::printf("%-40s %.1f paint events per switch, floor %.1f\n", "", double(ourpaints) / switchcount,
                double(floorpaints) / switchcount);
    row("Down through the list", down, downfloor, {1.5, 16});
    row("typed name + Enter", typed, typedfloor, {1.5, 16});
    char note[96];
    std::snprintf(note, sizeof note, "repaint %.2f ms after it", step.undopaint.median());
    row("undo, another vehicle's step", step.undo, {}, {0, 1.5}, note);
    row("redo, another vehicle's step", step.redo, {}, {0, 1.5});
    row("undo, another vehicle's step, 20000", step20000.undo, {}, {0, 1.5});
    row("redo, another vehicle's step, 20000", step20000.redo, {}, {0, 1.5});
    const double undo = step.undo.median(), undo20000 = step20000.undo.median();
    if (undo > 0 && undo20000 > 0)
        std::printf("%-40s %8.2f x from 20000 to 200000 lines (flat: <= 1.3 x) %s\n", "undo grows",
                    undo / undo20000, undo / undo20000 <= 1.3 ? "ok" : "OVER");
    row("preview after 1000 edits, to painted", previewed, {}, {0, 250});
    row("Save with one edit", saved, savedfloor, {1.5, 0}, "floor: an atomic write of the same bytes");
    q.reset();
    floor.reset();
    return stepsrows(here, big, middle, "", quick ? 1 : 2);
}
