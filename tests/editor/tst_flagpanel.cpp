// The flag panel: the flags text box, the 28 flag boxes and column 31 of the current row kept
// in step, the boxes following the text at once and the text following the boxes at the next
// tick of the flag timer.
#include "fixture.h"

#include "handling/fieldcodes.h"

#include <QApplication>
#include <QMessageBox>
#include <QSignalSpy>

using fixture::editorwindow;
using fixture::lines;
using fixture::vehicle;

namespace {

const QString hexerror = QStringLiteral("Hier darf nur Hexadezimal geschrieben werden");

const std::string flagsfile = lines({
    "; flags of every kind",
    vehicle("ADMIRAL", {{31, "0"}}),
    vehicle("C0VAN", {{31, "C0"}}),
    vehicle("ZEROS", {{31, "0000000"}}),
    vehicle("F400", {{31, "0000400"}}),
    vehicle("LONG", {{31, "12345678"}}),
});

} // namespace

class tst_flagpanel : public QObject {
    Q_OBJECT

private slots:
    void clicktick();
    void clicksinarow();
    void typedleadingzero();
    void emptiedtext();
    void nondigitwithnobox();
    void nondigitafterflags();
    void shownleadingzeros();
    void shownzeros();
    void shownlongtext_data();
    void shownlongtext();
    void saveboxes();
    void scratchrow();
    void keyonbox();
    void afteropen_data();
    void afteropen();
    void eighthdigit();
    void tickinmessagebox();
};

// A click arms the timer; the tick writes the boxes' canonical text. The clicks
// that the tick's own refresh raises are absorbed by the same run.
void tst_flagpanel::clicktick() {
    editorwindow w;
    w.openbytes(flagsfile);
    w.settle();
    QCOMPARE(w.text(31)->text(), QStringLiteral("0"));
    QSignalSpy ticks(w.timer(), &QTimer::timeout);
    w.clickflag(5);
    QCOMPARE(w.text(31)->text(), QStringLiteral("0"));
    QVERIFY(w.timer()->isActive());
    QTRY_COMPARE(w.text(31)->text(), QStringLiteral("10"));
    QCOMPARE(w.flagscell(), QStringLiteral("10"));
    QCOMPARE(w.checkedflags(), QList<int>{5});
    QTRY_VERIFY(!w.timer()->isActive());
    QCOMPARE(ticks.count(), 1);
    QVERIFY(w.messages.texts().isEmpty());

    // Two clicks before a tick: still one run.
    w.clickflag(6);
    w.clickflag(7);
    w.settle();
    QCOMPARE(ticks.count(), 2);
    QCOMPARE(w.flagscell(), QStringLiteral("70"));
}

void tst_flagpanel::clicksinarow() {
    editorwindow w;
    w.openbytes(flagsfile);
    w.clickflag(28);
    QTRY_COMPARE(w.flagscell(), QStringLiteral("8000000"));
    w.settle();
    w.clickflag(26);
    QTRY_COMPARE(w.flagscell(), QStringLiteral("A000000"));
    w.settle();
    w.clickflag(28);
    QTRY_COMPARE(w.flagscell(), QStringLiteral("2000000"));
    QCOMPARE(w.text(31)->text(), QStringLiteral("2000000"));
    QCOMPARE(w.checkedflags(), QList<int>{26});
}

// A typed text goes into column 31 and the boxes at once.
void tst_flagpanel::typedleadingzero() {
    editorwindow w;
    w.openbytes(flagsfile);
    w.window->update(2); // C0VAN
    w.settle();
    w.typeflags(QStringLiteral("0"), 0);
    QCOMPARE(w.text(31)->text(), QStringLiteral("0C0"));
    QCOMPARE(w.flagscell(), QStringLiteral("0C0"));
    QCOMPARE(w.checkedflags(), (QList<int>{7, 8}));
    QTRY_COMPARE(w.text(31)->text(), QStringLiteral("C0"));
    QCOMPARE(w.flagscell(), QStringLiteral("C0"));
}

// An emptied text leaves column 31 empty until the tick writes 0.
void tst_flagpanel::emptiedtext() {
    editorwindow w;
    w.openbytes(flagsfile);
    w.window->update(2);
    w.settle();
    w.text(31)->selectAll();
    QTest::keyClick(w.text(31), Qt::Key_Delete);
    QCOMPARE(w.flagscell(), QString());
    QCOMPARE(w.checkedflags(), QList<int>{});
    QTRY_COMPARE(w.text(31)->text(), QStringLiteral("0"));
    QCOMPARE(w.flagscell(), QStringLiteral("0"));
}

// A character that is no digit unchecks every box and warns.
void tst_flagpanel::nondigitwithnobox() {
    editorwindow w; // no file: the scratch row
    w.typeflags(QStringLiteral("c"));
    QCOMPARE(w.messages.take(), QStringList{hexerror});
    QCOMPARE(w.checkedflags(), QList<int>{});
    QCOMPARE(w.cell(0, 31), QStringLiteral("c"));
    QVERIFY(!w.timer()->isActive());
    w.typeflags(QStringLiteral("0"));
    QCOMPARE(w.messages.take(), QStringList{hexerror});
    QVERIFY(!w.timer()->isActive());
    QCOMPARE(w.text(31)->text(), QStringLiteral("c0"));
    QCOMPARE(w.cell(0, 31), QStringLiteral("c0"));
}

// After checked boxes, a non-digit unchecks them all and the tick writes 0.
void tst_flagpanel::nondigitafterflags() {
    editorwindow w;
    w.openbytes(flagsfile);
    w.window->update(2);
    w.settle();
    w.typeflags(QStringLiteral("G"));
    QCOMPARE(w.messages.take(), QStringList{hexerror});
    QCOMPARE(w.checkedflags(), QList<int>{});
    QCOMPARE(w.flagscell(), QStringLiteral("C0G"));
    QTRY_COMPARE(w.text(31)->text(), QStringLiteral("0"));
    QCOMPARE(w.flagscell(), QStringLiteral("0"));
    QCOMPARE(w.data.cell(2, 31), "0");
}

// Showing a vehicle never rewrites its flags text.
void tst_flagpanel::shownleadingzeros() {
    editorwindow w;
    w.openbytes(flagsfile);
    w.window->update(4); // F400
    QCOMPARE(w.text(31)->text(), QStringLiteral("0000400"));
    QCOMPARE(w.checkedflags(), QList<int>{11});
    QVERIFY(!w.timer()->isActive());
    w.window->update(1);
    w.window->update(4);
    QTest::qWait(5);
    QCOMPARE(w.data.cell(4, 31), "0000400");
    QCOMPARE(w.text(31)->text(), QStringLiteral("0000400"));
}

// Zeros shown after a vehicle with no flags stay too: no box changes, so no tick comes.
void tst_flagpanel::shownzeros() {
    editorwindow w;
    w.openbytes(flagsfile); // shows ADMIRAL, no flag
    w.settle();
    w.window->update(3); // ZEROS
    QCOMPARE(w.checkedflags(), QList<int>{});
    QVERIFY(!w.timer()->isActive());
    QCOMPARE(w.data.cell(3, 31), "0000000");
}

void tst_flagpanel::shownlongtext_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("no box checked before") << 1 << "12345678";
    QTest::newRow("boxes checked before") << 2 << "12345678";
}

// A shown text too long for the boxes warns twice and stays as it is.
void tst_flagpanel::shownlongtext() {
    QFETCH(int, before);
    QFETCH(QString, after);
    editorwindow w;
    w.openbytes(flagsfile);
    w.window->update(before);
    w.settle();
    w.window->update(5); // LONG
    QCOMPARE(w.text(31)->text(), QStringLiteral("12345678"));
    QCOMPARE(w.messages.take(), (QStringList{hexerror, hexerror}));
    QCOMPARE(w.checkedflags(), QList<int>{});
    w.settle();
    QCOMPARE(w.cell(5, 31), after);
    QCOMPARE(w.text(31)->text(), after);
}

// Save writes the boxes once the user changed one; a text only looked at or typed stays.
void tst_flagpanel::saveboxes() {
    editorwindow w;
    const QString path = w.openbytes(flagsfile);
    w.text(31)->selectAll();
    QTest::keyClicks(w.text(31), QStringLiteral("c0"));
    QCOMPARE(w.messages.take(), (QStringList{hexerror, hexerror}));
    w.trigger("menusave");
    QCOMPARE(w.data.cell(1, 31), "c0");
    w.messages.take();
    w.window->update(5); // LONG, as the file has it
    w.messages.take();
    w.trigger("menusave");
    QCOMPARE(w.data.cell(5, 31), "12345678");
    w.messages.take();
    w.clickflag(3);
    w.trigger("menusave");
    QCOMPARE(w.data.cell(5, 31), "4");
    QVERIFY(w.read(path).contains(QByteArray(" 0.0 4 1 1\r\n")));
}

// Before any file, a click goes into the scratch row.
void tst_flagpanel::scratchrow() {
    editorwindow w;
    w.clickflag(1);
    QTRY_COMPARE(w.text(31)->text(), QStringLiteral("1"));
    QCOMPARE(w.cell(0, 31), QStringLiteral("1"));
    QCOMPARE(w.window->currentcarnr(), 0);
}

// A key on a box that does not toggle it still arms the timer.
void tst_flagpanel::keyonbox() {
    editorwindow w;
    w.typeflags(QStringLiteral("c"));
    QCOMPARE(w.messages.take(), QStringList{hexerror});
    QTest::keyClick(w.flag(3), Qt::Key_X);
    QVERIFY(!w.flag(3)->isChecked());
    QVERIFY(w.timer()->isActive());
    QTRY_COMPARE(w.text(31)->text(), QStringLiteral("0"));
    QCOMPARE(w.cell(0, 31), QStringLiteral("0"));
}

// A read empties the text box; emptying the boxes then is the program's, so no run follows.
void tst_flagpanel::afteropen_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("scratch");
    QTest::newRow("ADMIRAL shown") << "ADMIRAL"
                                   << "C0"
                                   << "";
    QTest::newRow("none shown") << "KESTREL"
                                << ""
                                << "";
}

void tst_flagpanel::afteropen() {
    QFETCH(QString, first);
    QFETCH(QString, shown);
    QFETCH(QString, scratch);
    editorwindow w;
    w.clickflag(1);
    w.settle();
    QCOMPARE(w.cell(0, 31), QStringLiteral("1"));
    w.openbytes(lines({vehicle(first.toStdString(), {{31, "C0"}})}));
    QVERIFY(!w.timer()->isActive());
    QTest::qWait(5);
    QCOMPARE(w.text(31)->text(), shown);
    QCOMPARE(w.cell(0, 31), scratch);
    QCOMPARE(w.cell(1, 31), QStringLiteral("C0"));
}

// The eighth typed digit is refused, with no message.
void tst_flagpanel::eighthdigit() {
    editorwindow w;
    w.typeflags(QStringLiteral("12345678"));
    QCOMPARE(w.text(31)->text(), QStringLiteral("1234567"));
    QCOMPARE(w.cell(0, 31), QStringLiteral("1234567"));
    w.settle();
    QCOMPARE(w.text(31)->text(), QStringLiteral("1234567"));
    QVERIFY(w.messages.texts().isEmpty());
}

// With the real message box the flag timer can tick inside the box's own event loop, while the
// typed key is still being handled; the end state is the same.
void tst_flagpanel::tickinmessagebox() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("handling.cfg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(lines({vehicle("ADMIRAL", {{31, "C0"}})})));
    file.close();
    handling::handlingdata data;
    editor::gui window(data);
    toolkit::dialogscript dialogs;
    dialogs.answer(path);
    window.load();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* timer = window.findChild<QTimer*>(QStringLiteral("flagsavetimer"));
    QTRY_VERIFY(!timer->isActive());

    QStringList shown;
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && !timer->isActive()) {
            shown << box->text();
            box->accept();
        }
    });
    closer.start(0);
    auto* flags = window.findChild<toolkit::textbox*>(QStringLiteral("Text(31)"));
    flags->setCursorPosition(2);
    QTest::keyClicks(flags, QStringLiteral("G"));
    closer.stop();
    QCOMPARE(shown, QStringList{hexerror});
    QTRY_VERIFY(!timer->isActive());
    QCOMPARE(flags->text(), QStringLiteral("0"));
    QCOMPARE(data.cell(1, 31), "0");
}

QTEST_MAIN(tst_flagpanel)
#include "tst_flagpanel.moc"
