#pragma once

// A real editor window on its own handling data, with the message box and the file dialog
// answered through their seams, and small handling files written into a temporary folder.

#include "editor/window/gui.h"
#include "handling/handlingdata.h"
#include "handling/load.h"
#include "tests/support/recorders.h"
#include "toolkit/toolkit.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>
#include <string>

namespace fixture {

// Closes every window a test left open and lets them go, so the next test starts with none.
inline void closeall() {
    for (QWidget* w : QApplication::topLevelWidgets())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A vehicle line of 33 fields: the identifier, then the values of the sample's ADMIRAL, with the
// columns given replaced.
inline std::string vehicle(const std::string& id, const std::map<int, std::string>& columns = {}) {
    static const char* const values[] = {"1650.0", "2.2",  "5.0",   "1.4",  "0.0",   "0.1",  "-0.2", "75",
                                         "0.70",   "0.82", "0.52",  "5",    "165.0", "22.0", "R",    "P",
                                         "8.0",    "0.55", "0",     "32.0", "1.3",   "0.10", "0.30", "0.55",
                                         "26000",  "0.28", "-0.16", "0.5",  "0.0",   "0",    "1",    "1"};
    std::string line = id;
    line.append(id.size() < 8 ? 8 - id.size() : 1, ' ');
    for (int column = 2; column <= 33; ++column) {
        const auto given = columns.find(column);
        line += given != columns.end() ? given->second : values[column - 2];
        if (column < 33)
            line += ' ';
    }
    return line;
}

inline std::string lines(std::initializer_list<std::string> all) {
    std::string bytes;
    for (const std::string& line : all)
        bytes += line + "\r\n";
    return bytes;
}

// Reads a written file back into a table of its own.
struct readback {
    handling::handlingdata data;
    explicit readback(const QString& path) {
        nullview view;
        handling::loadfile(data, path, view);
    }
    std::string_view cell(int row, int column) const { return data.cell(row, column); }
};

struct editorwindow {
    QTemporaryDir dir;
    toolkit::messagerecorder messages;
    toolkit::dialogscript dialogs;
    // Unanswered questions are cancelled, as Escape would.
    toolkit::questionscript questions;
    std::unique_ptr<editor::gui> window;
    // The document's table, as the window edits it.
    const handling::handlingdata& data;

    // Shown unless the test runs the start-up step first.
    explicit editorwindow(bool shown = true)
        : window(std::make_unique<editor::gui>()), data(window->table()) {
        if (shown)
            show();
    }
    void show() {
        window->show();
        (void)QTest::qWaitForWindowExposed(window.get());
    }

    QString write(const QString& name, const std::string& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }
    QByteArray read(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void trigger(const char* action) { window->findChild<QAction*>(QLatin1String(action))->trigger(); }
    // Open through the menu, the dialog answering with path.
    void open(const QString& path) {
        dialogs.answer(path);
        trigger("menuopen");
    }
    QString openbytes(const std::string& bytes) {
        const QString path = write(QStringLiteral("handling.cfg"), bytes);
        open(path);
        return path;
    }

    template <typename T> T* named(const QString& name) const { return window->findChild<T*>(name); }
    toolkit::textbox* text(int column) const {
        return named<toolkit::textbox>(QStringLiteral("Text(%1)").arg(column));
    }
    toolkit::combobox* combo(int column) const {
        return named<toolkit::combobox>(QStringLiteral("combo(%1)").arg(column));
    }
    QCheckBox* abs() const { return named<QCheckBox>(QStringLiteral("Check(20)")); }
    toolkit::checkbox* flag(int k) const {
        return named<toolkit::checkbox>(QStringLiteral("flag(%1)").arg(k));
    }
    toolkit::combobox* cardropdown() const { return named<toolkit::combobox>(QStringLiteral("cardropdown")); }
    QLabel* titlelabel() const { return named<QLabel>(QStringLiteral("Label(1)")); }
    toolkit::filedialog* dialog() const { return named<toolkit::filedialog>(QStringLiteral("dialog")); }

    QString cell(int row, int column) const { return toolkit::totext(data.cell(row, column)); }
    QString flagscell() const { return cell(window->currentcarnr(), 31); }
    // The flag boxes that are checked, by index.
    QList<int> checkedflags() const {
        QList<int> checked;
        for (int k = 1; k <= 28; ++k)
            if (flag(k)->isChecked())
                checked.append(k);
        return checked;
    }

    // A click on the box of flag(k), as the user makes it.
    void clickflag(int k) {
        QTest::mouseClick(flag(k), Qt::LeftButton, {}, QPoint(6, flag(k)->height() / 2));
    }
    // Types into the flags text box at the given cursor position (-1: at the end).
    void typeflags(const QString& keys, int at = -1) {
        toolkit::textbox* box = text(31);
        box->setCursorPosition(at < 0 ? static_cast<int>(box->text().size()) : at);
        QTest::keyClicks(box, keys);
    }
    // Makes the window the active one, so that keys reach QApplication::focusWidget().
    void activate() {
        // Through the platform too: after a dialog closes, it may still hold another window.
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    // Replaces the text of a text box or a combo box as the user does: the focus into it, all of
    // it selected, the keys typed, each sent where the program receives it.
    void retype(QWidget* control, const QString& typed) {
        activate();
        control->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), control);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), typed);
    }
    // Types keys after the text of a text box or combo box as the user does: the focus into it,
    // End, the keys, each sent where the program receives it.
    void typeatend(QWidget* control, const QString& typed) {
        activate();
        control->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), control);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClicks(QApplication::focusWidget(), typed);
    }
    // Chooses a vehicle from the open list with a click, as the user does.
    void choose(const QString& id) {
        toolkit::combobox* list = cardropdown();
        const int index = list->findentry(id);
        QVERIFY2(index >= 0, qPrintable(id));
        list->showPopup();
        QAbstractItemView* view = list->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        view->scrollTo(list->model()->index(index, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(list->model()->index(index, 0)).center());
        QTRY_VERIFY(!view->isVisible());
    }
};

} // namespace fixture
