// What users do with the document through the window: change their mind after a Save, undo
// across one, act right after a click.
#include "fixture.h"

#include "editing.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QUndoStack>

#include <functional>
#include <map>
#include <utility>
#include <vector>

using fixture::editorwindow;

namespace {

using namespace editing;

// The row of an identifier in the example.
int rowof(const editorwindow& w, const char* id) {
    return w.data.findcar(id);
}

} // namespace

class tst_editing : public QObject {
    Q_OBJECT

private slots:
    void changeofmind_data();
    void changeofmind();
    void rightafterclick_data();
    void rightafterclick();
    void redoafterclick();
    void unencodable();
};

// One edit of each kind of control, and back again by the user or by undo, across a Save: the
// file holds what the window shows, and the mark says whether it does.
void tst_editing::changeofmind_data() {
    QTest::addColumn<int>("control"); // 0 text box, 1 code box, 2 ABS, 3 flag
    QTest::addColumn<int>("scenario");
    const char* const controls[] = {"text box", "code box", "ABS", "flag"};
    const char* const scenarios[] = {"edit, Save, back by hand, Save", "edit, Save, undo, Save",
                                     "edit, preview, undo, another vehicle's edit, Save"};
    for (int c = 0; c < 4; ++c)
        for (int s = 0; s < 3; ++s)
            QTest::newRow(qPrintable(
                QStringLiteral("%1: %2").arg(QLatin1String(controls[c]), QLatin1String(scenarios[s]))))
                << c << s;
}

void tst_editing::changeofmind() {
    QFETCH(int, control);
    QFETCH(int, scenario);
    editorwindow w;
    const QByteArray original = examplebytes();
    const QString path = w.openbytes(original.toStdString());
    const int admiral = rowof(w, "ADMIRAL");
    QCOMPARE(w.window->currentcarnr(), admiral);
    const cellmap start = cellsof(w.data);

    // Each control's edit and its way back by hand, and the cell it changes.
    struct change {
        std::function<void()> edit, back;
        int column;
    };
    const change changes[] = {
        {[&] { w.retype(w.text(2), QStringLiteral("1700.0")); },
         [&] { w.retype(w.text(2), QStringLiteral("1650.0")); }, 2},
        {[&] { w.retype(w.combo(16), QStringLiteral("Allrad")); },
         [&] { w.retype(w.combo(16), QStringLiteral("Hinten")); }, 16},
        {[&] { QTest::mouseClick(w.abs(), Qt::LeftButton); },
         [&] { QTest::mouseClick(w.abs(), Qt::LeftButton); }, 20},
        {[&] { w.clickflag(5); }, [&] { w.clickflag(5); }, 31},
    };
    const change& c = changes[control];
    c.edit();
    QVERIFY(w.window->isWindowModified());
    QVERIFY(w.data.cell(admiral, c.column) != start.at({admiral, c.column}));
    const std::string edited(w.data.cell(admiral, c.column));

    cellmap expected; // the cells the file must hold in the end, beside the original's
    if (scenario < 2) {
        w.trigger("menusave");
        QVERIFY(!w.window->isWindowModified());
        QCOMPARE(w.read(path), coresave(original, {{{admiral, c.column}, edited}}));
        const QByteArray afterfirst = w.read(path);
        if (scenario == 0)
            c.back();
        else
            w.trigger("menuundo");
        QCOMPARE(w.data.cell(admiral, c.column), start.at({admiral, c.column}));
        QVERIFY(w.window->isWindowModified());
        w.trigger("menusave");
        QCOMPARE(w.read(path), coresave(afterfirst, {{{admiral, c.column}, start.at({admiral, c.column})}}));
    } else {
        w.trigger("menupreview");
        QVERIFY(w.named<QDialog>(QStringLiteral("previewwindow")));
        QTest::mouseClick(w.named<QPushButton>(QStringLiteral("previewclose")), Qt::LeftButton);
        QTRY_VERIFY(!w.named<QDialog>(QStringLiteral("previewwindow")));
        w.trigger("menuundo");
        QVERIFY(!w.window->isWindowModified());
        w.choose(QStringLiteral("STINGER"));
        w.retype(w.text(2), QStringLiteral("1401.0"));
        w.trigger("menusave");
        QCOMPARE(w.read(path), coresave(original, {{{rowof(w, "STINGER"), 2}, "1401.0"}}));
    }
    QVERIFY(!w.window->isWindowModified());
    QCOMPARE(w.messages.take(), QStringList());
}

// Each command right after a flag click, with no event handled in between: nothing is lost,
// every change is undone by the history, and closing asks first.
void tst_editing::rightafterclick_data() {
    QTest::addColumn<QString>("command");
    for (const char* command : {"menuundo", "menuredo", "choose", "menusave", "menupreview", "close"})
        QTest::newRow(command) << QString::fromLatin1(command);
}

void tst_editing::rightafterclick() {
    QFETCH(QString, command);
    editorwindow w;
    const QString path = w.openbytes(examplebytes().toStdString());
    const cellmap start = cellsof(w.data);
    w.retype(w.text(2), QStringLiteral("1700.0"));
    w.clickflag(3);
    if (command == QLatin1String("choose")) {
        QTest::keyClick(w.cardropdown(), Qt::Key_Down);
        QVERIFY(w.window->currentcarnr() != rowof(w, "ADMIRAL"));
    } else if (command == QLatin1String("close")) {
        w.questions.answer(2); // Abbrechen
        QVERIFY(!w.window->close());
        QCOMPARE(w.questions.asked().size(), 1);
    } else {
        w.trigger(command.toLatin1().constData());
        if (auto* preview = w.named<QDialog>(QStringLiteral("previewwindow")))
            preview->reject();
    }
    // The mass stays edited whatever the command did with the click.
    const bool saved = command == QLatin1String("menusave");
    QCOMPARE(w.window->isWindowModified(), !saved);
    while (w.window->undostack()->canUndo())
        w.trigger("menuundo");
    QCOMPARE(cellsof(w.data), start);
    QCOMPARE(w.window->isWindowModified(), saved);
    if (saved) {
        w.questions.answer(1); // Verwerfen
        QVERIFY(w.window->close());
    }
}

// Undo twice, redo once, then a flag click and redo: the click starts a new branch of the
// history, and redo has nothing left to do.
void tst_editing::redoafterclick() {
    editorwindow w;
    w.openbytes(examplebytes().toStdString());
    const cellmap start = cellsof(w.data);
    const int stinger = rowof(w, "STINGER");
    w.retype(w.text(2), QStringLiteral("1700.0"));
    w.choose(QStringLiteral("STINGER"));
    w.retype(w.text(2), QStringLiteral("1401.0"));
    w.trigger("menuundo");
    w.trigger("menuundo");
    w.trigger("menuredo");
    QCOMPARE(w.window->currentcarnr(), rowof(w, "ADMIRAL"));
    w.choose(QStringLiteral("STINGER"));
    w.clickflag(3);
    QCOMPARE(w.data.cell(stinger, 31), "2804");
    w.activate();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w.data.cell(stinger, 31), "2804");
    QVERIFY(w.window->isWindowModified());
    while (w.window->undostack()->canUndo())
        w.trigger("menuundo");
    QCOMPARE(cellsof(w.data), start);
    QVERIFY(!w.window->isWindowModified());
}

// Characters the file cannot hold stay out of a text box, typed or pasted; the rest goes in.
void tst_editing::unencodable() {
    editorwindow w;
    const QString path = w.openbytes(examplebytes().toStdString());
    w.retype(w.text(18), QString());
    QApplication::clipboard()->setText(QStringLiteral("\u22120.3\u20ac"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.text(18)->text(), QStringLiteral("0.3\u20ac"));
    // A key of an input method that gives a character beyond the code page.
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("\u4e00"));
    QApplication::sendEvent(QApplication::focusWidget(), &key);
    QCOMPARE(w.text(18)->text(), QStringLiteral("0.3\u20ac"));
    w.trigger("menusave");
    QVERIFY(w.read(path).contains(QByteArray(" 0.3\x80 ")));
}

QTEST_MAIN(tst_editing)
#include "tst_editing.moc"
