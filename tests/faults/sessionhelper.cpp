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
// Exit code 3: the set-up failed.
#include "editor/window/gui.h"
#include "editor/recovery/keeper.h"
#include "handling/recovery.h"
#include "toolkit/toolkit.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <dlfcn.h>

namespace {

void typemass(editor::gui& window, const QString& mass) {
    auto* box = window.findChild<toolkit::textbox*>(QStringLiteral("Text(2)"));
    box->setFocus();
    box->selectAll();
    box->insert(mass);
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
    if (argc != 3)
        return 3;
    editor::keeper::endonsignals();
    editor::gui window;
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (!window.openpath(path))
        return 3;
    window.show();
    auto* mass = window.findChild<toolkit::textbox*>(QStringLiteral("Text(2)"));
    mass->setFocus();
    mass->selectAll();
    // As typing does: an edit of the user's, not the program's.
    mass->insert(QString::fromLocal8Bit(argv[2]));
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(handling::recoveryfile(path))) {
        if (clock.elapsed() > 20000)
            return 3;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    std::puts("kept");
    std::fflush(stdout);
    return app.exec();
}
