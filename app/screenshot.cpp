// Renders one window of the program to a PNG, headless, for review:
//   quorvel_screenshot WINDOW OUTPUT.png [HANDLING.cfg]
// WINDOW is "gui" (the editor window, with the file opened through its own Open command),
// "About", "boattip" or "opendialog" (Qt's open dialog as the program shows it, in the file's
// folder). Qt's texts are loaded as the program loads them.
#include "editor/gui.h"
#include "editor/startup.h"
#include "handling/handlingdata.h"
#include "infowindows/infowindows.h"
#include "toolkit/toolkit.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace {

// What a window needs to be shown; destroyed before the application.
struct context {
    QString file;
    handling::handlingdata data;
    std::unique_ptr<editor::gui> editorwindow;
    toolkit::filedialog files;
    std::unique_ptr<QFileDialog> opendialog;
};

struct windowrow {
    const char* name;
    QWidget* (*show)(context& c);
};

const windowrow windowtable[] = {
    {"gui",
     [](context& c) -> QWidget* {
         toolkit::dialogscript script;
         script.answer(c.file);
         c.editorwindow = std::make_unique<editor::gui>(c.data);
         c.editorwindow->load();
         c.editorwindow->show();
         return c.editorwindow.get();
     }},
    {"About", [](context&) { return infowindows::showabout(); }},
    {"boattip", [](context&) { return infowindows::showboattip(); }},
    {"opendialog",
     [](context& c) -> QWidget* {
         c.files.setfolder(QFileInfo(c.file).absolutePath());
         c.opendialog = c.files.build(nullptr, false);
         c.opendialog->show();
         return c.opendialog.get();
     }},
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    editor::setupapplication(app);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s WINDOW OUTPUT.png [HANDLING.cfg]\n", argv[0]);
        return 2;
    }
    const QString name = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    context c;
    c.file = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    for (const windowrow& row : windowtable) {
        if (name != QLatin1String(row.name))
            continue;
        toolkit::messagerecorder messages;
        QWidget* window = row.show(c);
        app.processEvents();
        // No blinking cursor in the picture.
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        for (const QString& text : messages.texts())
            std::fprintf(stderr, "message: %s\n", qPrintable(text));
        if (!window || !window->grab().save(output)) {
            std::fprintf(stderr, "cannot render %s to %s\n", argv[1], argv[2]);
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "no window named %s\n", argv[1]);
    return 2;
}
