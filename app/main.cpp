#include "editor/window/gui.h"
#include "editor/recovery/keeper.h"
#include "editor/startup/startup.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // The command line needs no display, so it is answered before the window system opens.
    if (const std::optional<int> code = editor::answerinfooptions(argc, argv))
        return *code;
    QApplication app = editor::openwindowsystem(argc, argv);
    editor::setupapplication(app);
    // What QApplication left of argv, Qt's own options taken out, the file name's bytes as given.
    const editor::commandline line = editor::parsecommandline(editor::argumentsof(argc, argv));
    if (line.exitcode)
        return *line.exitcode;
    // A signal to end writes the copy of unsaved edits and ends without a question.
    editor::keeper::endonsignals();
    editor::gui window;
    window.load(line.file);
    window.show();
    return app.exec();
}
