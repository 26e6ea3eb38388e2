#include "editor/gui.h"
#include "editor/keeper.h"
#include "editor/startup.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // --help, --version and --check need no display, so they are answered before the window system
    // opens.
    if (const std::optional<int> code = editor::answerinfooptions(argc, argv))
        return *code;
    QApplication app(argc, argv);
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
