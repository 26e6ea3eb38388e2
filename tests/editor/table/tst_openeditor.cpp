// A cell editor left open in the table while something else comes: an undo or redo drops its
// typing, a Save, an Open, another vehicle or a close takes it as a step of its own. Through the
// real windows, keys to the focus widget.
#include "editor/document/document.h"
#include "tablefixture.h"

#include <QClipboard>
#include <QUndoStack>

using fixture::lines;
using fixture::tableeditor;
using fixture::vehicle;

namespace {

const std::string sample = lines({
    "; two vehicles",
    vehicle("ADMIRAL"),
    vehicle("KESTREL", {{2, "900.0"}}),
});

constexpr int admiral = 1, kestrel = 2;

// The fields of every vehicle in the file at path.
QStringList fieldsof(const QString& path) {
    const fixture::readback file(path);
    QStringList all;
    for (int row = 1; row <= file.data.carcount(); ++row)
        for (int column = 1; column <= 33; ++column)
            all << toolkit::totext(file.cell(row, column));
    return all;
}

} // namespace

class tst_openeditor : public QObject {
    Q_OBJECT

    fixture::ownsettings settings;

private slots:
    void init() { fixture::forgettable(); }
    void comes_data();
    void comes();
    void refusedwhilestepping();
};

void tst_openeditor::comes_data() {
    QTest::addColumn<QString>("before"); // what the user did before the editor opened
    QTest::addColumn<QString>("then");   // what comes while it is open
    QTest::addColumn<QString>("mass");   // KESTREL's Gewicht afterwards
    QTest::addColumn<QString>("typed");  // ADMIRAL's third field afterwards: 9.9 when taken
    QTest::newRow("redo") << "typed, undone"
                          << "redo"
                          << "1111.0"
                          << "2.2";
    QTest::newRow("redo of a paste") << "pasted, undone"
                                     << "redo"
                                     << "5.5"
                                     << "2.2";
    QTest::newRow("undo") << "typed"
                          << "undo"
                          << "900.0"
                          << "2.2";
    QTest::newRow("undo in the menu") << "typed"
                                      << "menu undo"
                                      << "900.0"
                                      << "2.2";
    QTest::newRow("save") << "typed"
                          << "save"
                          << "1111.0"
                          << "9.9";
    QTest::newRow("another vehicle") << "typed"
                                     << "choose"
                                     << "1111.0"
                                     << "9.9";
    QTest::newRow("table closed") << "typed"
                                  << "close"
                                  << "1111.0"
                                  << "9.9";
    QTest::newRow("open") << "typed"
                          << "open"
                          << "1111.0"
                          << "9.9";
}

void tst_openeditor::comes() {
    QFETCH(QString, before);
    QFETCH(QString, then);
    tableeditor w;
    const QString path = w.openbytes(sample);
    const QStringList read = fieldsof(path);
    QUndoStack* steps = w.window->undostack();

    w.choose(QStringLiteral("KESTREL"));
    if (before.startsWith(QLatin1String("typed"))) {
        w.retype(w.text(2), QStringLiteral("1111.0"));
        QCOMPARE(w.cell(kestrel, 2), QStringLiteral("1111.0"));
    } else {
        w.opentable();
        w.click(kestrel, 2);
        QApplication::clipboard()->setText(QStringLiteral("5.5"));
        w.key(Qt::Key_V);
        QTRY_COMPARE(w.cell(kestrel, 2), QStringLiteral("5.5"));
    }
    if (before.endsWith(QLatin1String("undone"))) {
        w.activate();
        w.key(Qt::Key_Z);
        QTRY_COMPARE(w.cell(kestrel, 2), QStringLiteral("900.0"));
    }
    w.choose(QStringLiteral("ADMIRAL"));
    if (!w.table)
        w.opentable();
    const int count = steps->count(), index = steps->index();

    // Home, Right, Right, F2 and typing without Enter: an editor on ADMIRAL's third field.
    w.activatetable();
    w.view->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w.view);
    QCOMPARE(w.rows()->rowof(w.view->currentIndex()), admiral);
    w.key(Qt::Key_Home, {});
    w.key(Qt::Key_Right, {});
    w.key(Qt::Key_Right, {});
    w.key(Qt::Key_F2, {});
    QTRY_VERIFY(QApplication::focusWidget() != w.view);
    w.key(Qt::Key_A);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9.9"));

    if (then == QLatin1String("redo")) {
        w.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    } else if (then == QLatin1String("undo")) {
        w.key(Qt::Key_Z);
    } else if (then == QLatin1String("menu undo")) {
        w.trigger("menuundo");
    } else if (then == QLatin1String("save")) {
        w.trigger("menusave");
    } else if (then == QLatin1String("choose")) {
        w.choose(QStringLiteral("KESTREL"));
    } else if (then == QLatin1String("close")) {
        w.table->close();
    } else if (then == QLatin1String("open")) {
        // Saved at the question, then the same file read again.
        w.questions.answer(0);
        w.open(path);
        QCOMPARE(w.questions.asked().size(), 1);
    }
    QFETCH(QString, mass);
    QFETCH(QString, typed);
    QTRY_COMPARE(w.cell(kestrel, 2), mass);
    QCOMPARE(w.cell(admiral, 3), typed);
    if (then == QLatin1String("open")) {
        QCOMPARE(fixture::readback(path).cell(admiral, 3), "9.9");
        return;
    }
    if (typed == QLatin1String("9.9")) {
        // Its own step, on top of what was there; undone, the field is as read.
        QCOMPARE(steps->count(), index + 1);
        QVERIFY(steps->undoText().endsWith(QLatin1String(" von ADMIRAL")));
        w.trigger("menuundo");
        QCOMPARE(w.cell(admiral, 3), QStringLiteral("2.2"));
    } else {
        // Dropped: the step ran and nothing else came onto the stack.
        QCOMPARE(steps->count(), count);
        QVERIFY(steps->index() != index);
    }
    // Everything undone, the Save writes what was read.
    while (steps->canUndo())
        w.trigger("menuundo");
    QVERIFY(w.window->save());
    QCOMPARE(fieldsof(path), read);
}

void tst_openeditor::refusedwhilestepping() {
    // A view that edits while it follows a step is refused, and the step stays whole.
    fixture::editorwindow files(false);
    editor::document doc;
    QVERIFY(doc.open(files.write(QStringLiteral("handling.cfg"), sample)).ok);
    const auto cell = [&](int row, int column) { return toolkit::totext(doc.cell(row, column)); };
    doc.setcell(kestrel, 2, "1000.0");
    QMetaObject::Connection meddler = QObject::connect(&doc, &editor::document::cellchanged, [&] {
        doc.setcell(admiral, 3, "9.9");
        doc.setcells({{admiral, 4, "1.0"}}, QStringLiteral("Einfügen"));
        doc.addcar(vehicle("MEDDLER"), QStringLiteral("Hinzufügen"));
    });
    for (int k = 0; k < 3; ++k)
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("refused while an undo step runs")));
    doc.undo();
    QObject::disconnect(meddler);
    QCOMPARE(cell(kestrel, 2), QStringLiteral("900.0"));
    QCOMPARE(cell(admiral, 3), QStringLiteral("2.2"));
    QCOMPARE(doc.carcount(), 2);
    QCOMPARE(doc.undostack()->count(), 1);
    QCOMPARE(doc.undostack()->index(), 0);
    doc.redo();
    QCOMPARE(cell(kestrel, 2), QStringLiteral("1000.0"));
}

QTEST_MAIN(tst_openeditor)
#include "tst_openeditor.moc"
