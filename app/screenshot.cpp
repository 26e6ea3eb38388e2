// Renders one window of the program to a PNG, headless, for review:
//   quorvel_screenshot WINDOW OUTPUT.png [HANDLING.cfg]
// WINDOW is "gui" (the editor window, with the file opened through its own Open command),
// "marks" and "marksdark" (the same with values out of range typed, in the default and in a dark
// palette), "preview" (what Save would change after edits of two vehicles), "undo" (edits of
// three vehicles, the last undone, with the Bearbeiten menu open), "check" (the list of
// "Prüfen…" for the file with a vehicle repeated, a line of blanks and two values typed), "compare"
// (the comparison with a mod of the file over the file as the common base), "table" (every
// vehicle, sorted by mass), "tableboats" (the table on the file's boat lines), "About", "boattip" or
// "opendialog" (Qt's open dialog as the program shows it, in the file's folder). Qt's texts are
// loaded as the program loads them.
#include "editor/compare/comparewindow.h"
#include "editor/settings/zoom.h"
#include "editor/startup/startup.h"
#include "editor/window/gui.h"
#include "handling/handlingdata.h"
#include "infowindows/infowindows.h"
#include "toolkit/toolkit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QWidget>

#include <clocale>
#include <cstdio>
#include <memory>

namespace {

// What a window needs to be shown; destroyed before the application.
struct context {
    QString file;
    std::unique_ptr<editor::gui> editorwindow;
    toolkit::filedialog files;
    std::unique_ptr<QFileDialog> opendialog;
    QTemporaryDir folder;
};

struct windowrow {
    const char* name;
    QWidget* (*show)(context& c);
};

editor::gui* openeditor(context& c) {
    toolkit::dialogscript script;
    script.answer(c.file);
    c.editorwindow = std::make_unique<editor::gui>();
    c.editorwindow->load();
    c.editorwindow->show();
    return c.editorwindow.get();
}

// Types text into Text(column) of the vehicle shown, as the user would.
void type(editor::gui* window, int column, const QString& text) {
    auto* box = window->findChild<toolkit::textbox*>(QStringLiteral("Text(%1)").arg(column));
    box->selectAll();
    box->insert(text);
}

QWidget* showmarks(context& c) {
    editor::gui* window = openeditor(c);
    type(window, 11, QStringLiteral("1.5"));  // traction loss, [0.0 - 1.0]
    type(window, 12, QStringLiteral("1e3"));  // traction bias, read as 1000 as the game reads it
    type(window, 19, QStringLiteral("x"));    // brake bias: no number
    type(window, 28, QStringLiteral("-0.5")); // on its bound: not marked
    return window;
}

// Chooses a vehicle in the list, as a click in the open list does.
void choose(editor::gui* window, const QString& id) {
    auto* list = window->findChild<toolkit::combobox*>(QStringLiteral("cardropdown"));
    const int entry = list->findentry(id);
    list->setCurrentIndex(entry);
    emit list->activated(entry);
}

// Edits of three vehicles, the last one undone, and the Bearbeiten menu open.
QWidget* showundo(context& c) {
    editor::gui* window = openeditor(c);
    type(window, 2, QStringLiteral("1700.0"));
    choose(window, QStringLiteral("STINGER"));
    type(window, 3, QStringLiteral("2.1"));
    choose(window, QStringLiteral("MOPED"));
    type(window, 14, QStringLiteral("95.0"));
    window->undostack()->undo();
    auto* menu = window->findChild<QMenu*>(QStringLiteral("menuedit"));
    window->menuBar()->setActiveAction(menu->menuAction());
    return window;
}

// The file with what the game trips on: STINGER again before the end, after a line of blanks; then
// a decimal comma and a value out of range typed for ADMIRAL, and the list opened.
QWidget* showcheck(context& c) {
    QFile sample(c.file);
    if (!sample.open(QIODevice::ReadOnly))
        return nullptr;
    QByteArray bytes = sample.readAll();
    const qsizetype stinger = bytes.indexOf("\nSTINGER") + 1;
    const QByteArray again = bytes.mid(stinger, bytes.indexOf('\n', stinger) + 1 - stinger);
    bytes.replace(";the end", " \r\n" + QByteArray(again).replace("1400.0", "1450.0") + ";the end");
    QFile copy(c.folder.filePath(QFileInfo(c.file).fileName()));
    if (stinger == 0 || !copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size())
        return nullptr;
    copy.close();
    c.file = copy.fileName();
    editor::gui* window = openeditor(c);
    type(window, 15, QStringLiteral("1,5"));
    type(window, 11, QStringLiteral("1.5"));
    window->findChild<QAction*>(QStringLiteral("menucheck"))->trigger();
    QCoreApplication::processEvents();
    return window->findChild<QDialog*>(QStringLiteral("checkwindow"));
}

// A mod of the sample that retunes two cars and adds a bike, compared with the sample as the
// user edits it, over the sample as the common base: the user's own ADMIRAL weight against the
// mod's is the conflict.
QWidget* showcompare(context& c) {
    editor::gui* window = openeditor(c);
    type(window, 2, QStringLiteral("1680.0"));
    QFile sample(c.file);
    if (!sample.open(QIODevice::ReadOnly))
        return nullptr;
    QByteArray mod = sample.readAll();
    mod.replace("ADMIRAL  1650.0", "ADMIRAL  1700.0");
    mod.replace("5 185.0 28.0 F P", "5 195.0 29.5 4 P");
    mod.append(
        "PCJ600   450.0 0.7 2.0 1.2 0.0 0.05 -0.1 103 1.6 0.9 0.48 5 200.0 38.0 R P 14.0 0.50 0 35.0 0.8 "
        "0.15 0.15 0.20 12000 0.15 -0.20 0.5 0.0 11000 1 1\r\n");
    const QString modpath = c.folder.filePath(QStringLiteral("mod.cfg"));
    QFile out(modpath);
    if (!out.open(QIODevice::WriteOnly) || out.write(mod) != mod.size())
        return nullptr;
    out.close();
    toolkit::dialogscript script;
    script.answer(modpath);
    window->findChild<QAction*>(QStringLiteral("menucompare"))->trigger();
    auto* compare = window->findChild<editor::comparewindow*>();
    if (!compare)
        return nullptr;
    script.answer(c.file);
    compare->findChild<QPushButton*>(QStringLiteral("comparebase"))->click();
    compare->resize(820, 330);
    return compare;
}

QPalette darkpalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
    dark.setColor(QPalette::AlternateBase, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Button, QColor(0x40, 0x40, 0x40));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    dark.setColor(QPalette::HighlightedText, QColor(0x10, 0x10, 0x10));
    return dark;
}

// Every vehicle in the table, sorted by mass, heaviest first, with a value out of its range and
// the row of the vehicle the form shows.
QWidget* showtable(context& c) {
    editor::gui* window = openeditor(c);
    type(window, 11, QStringLiteral("1.5")); // traction loss, [0.0 - 1.0]
    window->findChild<QAction*>(QStringLiteral("menutable"))->trigger();
    auto* table = window->findChild<QWidget*>(QStringLiteral("tablewindow"));
    auto* view = table->findChild<QTableView*>(QStringLiteral("table"));
    view->sortByColumn(1, Qt::DescendingOrder);
    table->resize(1300, 420);
    return table;
}

// The table on the boat lines, "Werte: Boote" chosen, the first value of the first one current.
QWidget* showboats(context& c) {
    editor::gui* window = openeditor(c);
    window->findChild<QAction*>(QStringLiteral("menutable"))->trigger();
    auto* table = window->findChild<QWidget*>(QStringLiteral("tablewindow"));
    auto* values = table->findChild<QComboBox*>(QStringLiteral("tablevalues"));
    values->setCurrentIndex(values->findText(QStringLiteral("Boote")));
    auto* view = table->findChild<QTableView*>(QStringLiteral("table"));
    view->setCurrentIndex(view->model()->index(0, 1));
    table->resize(1300, 200);
    return table;
}

const windowrow windowtable[] = {
    {"gui", [](context& c) -> QWidget* { return openeditor(c); }},
    {"marks", showmarks},
    {"marksdark",
     [](context& c) {
         QApplication::setPalette(darkpalette());
         return showmarks(c);
     }},
    {"preview",
     [](context& c) -> QWidget* {
         editor::gui* window = openeditor(c);
         type(window, 2, QStringLiteral("1700.0"));
         // CABBIE has a tab behind its identifier.
         window->showcar(window->table().findcar("CABBIE"));
         type(window, 14, QStringLiteral("155.0"));
         window->findChild<QAction*>(QStringLiteral("menupreview"))->trigger();
         return window->findChild<QDialog*>(QStringLiteral("previewwindow"));
     }},
    {"undo", showundo},
    {"check", showcheck},
    {"compare", showcompare},
    {"table", showtable},
    {"tableboats", showboats},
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
    // scripts/screenshot runs in C.UTF-8, which every machine has: the program loads Qt's German
    // texts there. The open dialog's sizes and dates follow Qt's system locale, which Qt reads
    // from these variables; the C library, which has no German locale on every machine, keeps
    // C.UTF-8, set before QApplication asks for the locale these name.
    std::setlocale(LC_ALL, "");
    qputenv("LC_NUMERIC", "de_DE.UTF-8");
    qputenv("LC_TIME", "de_DE.UTF-8");
    QApplication app(argc, argv);
    // Qt's own words for file types follow the default locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    editor::setupapplication(app);
    // The info windows are drawn without the editor window, which would set the zoom.
    toolkit::setzoompercent(editor::startzoom());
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
        if (!window) {
            std::fprintf(stderr, "cannot render %s\n", argv[1]);
            return 1;
        }
        // An open menu is a window of its own: drawn where it stands over the window.
        QPixmap picture = window->grab();
        if (QWidget* popup = QApplication::activePopupWidget()) {
            QPainter painter(&picture);
            painter.drawPixmap(popup->pos() - window->mapToGlobal(QPoint(0, 0)), popup->grab());
        }
        if (!picture.save(output)) {
            std::fprintf(stderr, "cannot render %s to %s\n", argv[1], argv[2]);
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "no window named %s\n", argv[1]);
    return 2;
}
