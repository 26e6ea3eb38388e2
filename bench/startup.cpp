// From the start of the program to its open dialog, the first thing the user sees. Measured
// from outside: the parent starts a child that does what the program's main does, with the real
// file dialog, and the child says so on its standard output the moment the dialog is shown.
#include "guibench.h"

#include "editor/window/gui.h"
#include "editor/startup/startup.h"
#include "handling/handlingdata.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QProcess>

#include <unistd.h>

#include <cstdlib>

namespace bench {

namespace {

class dialogwatch : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<QFileDialog*>(watched)) {
            const char shown = 's';
            std::_Exit(::write(STDOUT_FILENO, &shown, 1) == 1 ? 0 : 1);
        }
        return false;
    }
};

} // namespace

int startchild(int argc, char** argv) {
    QApplication app(argc, argv);
    editor::setupapplication(app);
    dialogwatch watch;
    app.installEventFilter(&watch);
    editor::gui window;
    window.load();
    window.show();
    return app.exec();
}

void starttodialog(benchmark::State& state) {
    for (auto _ : state) {
        QProcess child;
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({QString::fromLatin1(startchildoption)});
        child.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer clock;
        clock.start();
        child.start();
        if (!child.waitForReadyRead(10000)) {
            state.SkipWithError("the child showed no open dialog");
            child.kill();
            child.waitForFinished();
            break;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        child.waitForFinished(10000);
    }
}

} // namespace bench
