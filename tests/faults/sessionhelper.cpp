// The editor with unsaved edits, in a process of its own, for the session suite to end by a
// signal or by taking its display away:
//   sessionhelper FILE MASS    opens FILE, types MASS as the first vehicle's mass, waits until
//                              the recovery copy is written, prints "kept" and runs on
//   sessionhelper --atdialog     starts as the program does without a file: the open dialog is
//                              shown before the event loop runs; prints "asking" once it is
//   sessionhelper --twosaves FILE  types two masses into the first vehicle, each followed by Save,
//                              the first with the preload library's fault armed, where it is
//                              preloaded; prints each message shown, "asked N" for the questions
//                              and "modified 0/1", then ends
//   sessionhelper --answer N FILE MASS  opens FILE as the start does, each question answered with
//                              N and printed as "asked TEXT"; then as sessionhelper FILE MASS, or
//                              "not opened" and on, when FILE was not opened
//   sessionhelper --typing FILE  types a digit into the first vehicle's mass every 1.5 seconds;
//                              prints "typing" once it began
//   sessionhelper --busy FILE MASS  types MASS, prints "busy" and blocks the window's thread
//   sessionhelper --status FILE MASS  types MASS, prints what the status line says within six
//                              seconds ("none" for nothing) and ends
// Exit code 3: the set-up failed.
#include "editor/recovery/keeper.h"
#include "editor/window/gui.h"
#include "handling/recovery.h"
#include "toolkit/toolkit.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStatusBar>
#include <QTimer>

#include <cstdio>
#include <dlfcn.h>
#include <unistd.h>

namespace {

// As typing does: an edit of the user's, not the program's.
void typemass(editor::gui& window, const QString& mass) {
    auto* box = window.findChild<toolkit::textbox*>(QStringLiteral("Text(2)"));
    box->setFocus();
    box->selectAll();
    box->insert(mass);
}

// Waits until the window's recovery copy is on disk and says so; false after 20 s.
bool waitforcopy(const QString& path) {
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(handling::recoveryfile(path))) {
        if (clock.elapsed() > 20000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    std::puts("kept");
    std::fflush(stdout);
    return true;
}

int twosaves(const QString& path) {
    toolkit::messagerecorder messages;
    toolkit::questionscript questions;
    editor::gui window;
    if (!window.openpath(path))
        return 3;
    window.show();
    QAction* save = window.findChild<QAction*>(QStringLiteral("menusave"));
    typemass(window, QStringLiteral("1777.0"));
    if (const auto arm = reinterpret_cast<void (*)()>(::dlsym(RTLD_DEFAULT, "quorvelinjectarm")))
        arm();
    save->trigger();
    typemass(window, QStringLiteral("1888.0"));
    save->trigger();
    for (const QString& text : messages.texts())
        std::printf("%s\n", qPrintable(text));
    std::printf("asked %d\nmodified %d\n", int(questions.asked().size()), int(window.isWindowModified()));
    return 0;
}

// Opens path as the program's start does, answering every question with answer.
int answering(int answer, const QString& path, const QString& mass) {
    editor::keeper::endonsignals();
    toolkit::questionscript questions;
    for (int k = 0; k < 8; ++k)
        questions.answer(answer);
    editor::gui window;
    window.load(path);
    for (const QString& text : questions.asked())
        std::printf("asked %s\n", qPrintable(text));
    if (window.filepath() != path) {
        std::puts("not opened");
        std::fflush(stdout);
        return qApp->exec();
    }
    window.show();
    typemass(window, mass);
    if (!waitforcopy(path))
        return 3;
    return qApp->exec();
}

// Keys at a pace that never leaves the copy two seconds' pause.
int typing(const QString& path) {
    editor::gui window;
    if (!window.openpath(path))
        return 3;
    window.show();
    auto* box = window.findChild<toolkit::textbox*>(QStringLiteral("Text(2)"));
    box->setFocus();
    box->selectAll();
    box->insert(QStringLiteral("1"));
    std::puts("typing");
    std::fflush(stdout);
    QTimer keys;
    QObject::connect(&keys, &QTimer::timeout, [box] {
        box->end(false);
        box->insert(QStringLiteral("1"));
    });
    keys.start(1500);
    return qApp->exec();
}

// The window's thread busy for good after an edit, as in a loop that never returns.
int busy(const QString& path, const QString& mass) {
    editor::keeper::endonsignals();
    editor::gui window;
    if (!window.openpath(path))
        return 3;
    window.show();
    typemass(window, mass);
    QTimer::singleShot(0, [] {
        std::puts("busy");
        std::fflush(stdout);
        for (;;)
            ::pause();
    });
    return qApp->exec();
}

int status(const QString& path, const QString& mass) {
    toolkit::questionscript questions;
    questions.answer(1);
    editor::gui window;
    if (!window.openpath(path))
        return 3;
    window.show();
    typemass(window, mass);
    QElapsedTimer clock;
    clock.start();
    QStatusBar* line = nullptr;
    while (!(line = window.findChild<QStatusBar*>()) && clock.elapsed() < 6000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::printf("%s\n", line ? qPrintable(line->currentMessage()) : "none");
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc == 2 && QByteArray(argv[1]) == "--atdialog") {
        editor::keeper::endonsignals();
        editor::gui window;
        QTimer::singleShot(0, [] {
            std::puts("asking");
            std::fflush(stdout);
        });
        window.load(QString());
        window.show();
        return app.exec();
    }
    if (argc == 3 && QByteArray(argv[1]) == "--twosaves")
        return twosaves(QString::fromLocal8Bit(argv[2]));
    if (argc == 5 && QByteArray(argv[1]) == "--answer")
        return answering(QByteArray(argv[2]).toInt(), QString::fromLocal8Bit(argv[3]),
                         QString::fromLocal8Bit(argv[4]));
    if (argc == 3 && QByteArray(argv[1]) == "--typing")
        return typing(QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && QByteArray(argv[1]) == "--status")
        return status(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 4 && QByteArray(argv[1]) == "--busy")
        return busy(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc != 3)
        return 3;
    editor::keeper::endonsignals();
    editor::gui window;
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (!window.openpath(path))
        return 3;
    window.show();
    typemass(window, QString::fromLocal8Bit(argv[2]));
    if (!waitforcopy(path))
        return 3;
    return app.exec();
}
