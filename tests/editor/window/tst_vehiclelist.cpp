// The vehicle list as the user types into it: a name in any case, a start completed in the box,
// a name of none said and kept for correction, and an open list wide enough for its longest
// entry.
#include "fixture.h"

#include "toolkit/accessible.h"

#include <QAbstractItemView>

using fixture::editorwindow;
using fixture::lines;
using fixture::vehicle;

namespace {

// STINGER twice: the game reads the second line, the first is marked as overwritten.
const std::string sample = lines({vehicle("ADMIRAL"), vehicle("STINGER"), vehicle("BANSHEE"),
                                  vehicle("KESTREL"), vehicle("STINGER", {{2, "1200.0"}})});

} // namespace

class tst_vehiclelist : public QObject {
    Q_OBJECT

private slots:
    void typed_data();
    void typed();
    void widepopup();
};

void tst_vehiclelist::typed_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("beforeenter"); // the box's text as typed, completed
    QTest::addColumn<QString>("selected");    // the completed part, selected
    QTest::addColumn<QString>("shown");       // after Enter
    QTest::addColumn<int>("row");             // the vehicle the form shows after Enter
    QTest::addColumn<QString>("said");
    QTest::newRow("banshee: any case") << "banshee"
                                       << "banshee"
                                       << ""
                                       << "BANSHEE" << 3 << "Fahrzeug BANSHEE";
    QTest::newRow("BANS: completed") << "BANS"
                                     << "BANSHEE"
                                     << "HEE"
                                     << "BANSHEE" << 3 << "Fahrzeug BANSHEE";
    QTest::newRow("kes: completed as typed") << "kes"
                                             << "kesTREL"
                                             << "TREL"
                                             << "KESTREL" << 4 << "Fahrzeug KESTREL";
    QTest::newRow("deleting completes nothing") << "BANS\b"
                                                << "BANS"
                                                << ""
                                                << "BANS" << 1 << "Kein Fahrzeug heißt „BANS“.";
    QTest::newRow("FOOBAR: said and kept") << "FOOBAR"
                                           << "FOOBAR"
                                           << ""
                                           << "FOOBAR" << 1 << "Kein Fahrzeug heißt „FOOBAR“.";
    QTest::newRow("a namesake: the one the game reads") << "STINGER"
                                                        << "STINGER"
                                                        << ""
                                                        << "STINGER" << 5 << "Fahrzeug STINGER";
}

void tst_vehiclelist::typed() {
    QFETCH(QString, keys);
    QFETCH(QString, beforeenter);
    QFETCH(QString, selected);
    QFETCH(QString, shown);
    QFETCH(int, row);
    QFETCH(QString, said);
    editorwindow w;
    w.openbytes(sample);
    QCOMPARE(w.window->currentcarnr(), 1);
    w.activate();
    w.cardropdown()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w.cardropdown());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    for (QChar c : keys)
        if (c == QLatin1Char('\b'))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        else
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
    QCOMPARE(w.cardropdown()->text(), beforeenter);
    QCOMPARE(w.cardropdown()->edit()->selectedText(), selected);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(w.cardropdown()->text(), shown);
    QCOMPARE(w.window->currentcarnr(), row);
    QCOMPARE(toolkit::announced(w.window.get()), said);
    if (row == 1) {
        // Kept for correction, the caret at its end: the next key goes after it.
        QCOMPARE(w.cardropdown()->edit()->cursorPosition(), shown.size());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QCOMPARE(w.cardropdown()->text(), shown.chopped(1));
    }
}

// The open list is as wide as its longest entry, the overwritten namesake's, though the box is
// narrow.
void tst_vehiclelist::widepopup() {
    editorwindow w;
    w.openbytes(sample);
    toolkit::combobox* list = w.cardropdown();
    const QStringList entries = list->entries();
    const auto marked = std::find_if(entries.begin(), entries.end(), [](const QString& e) {
        return e.contains(QStringLiteral("überschrieben"));
    });
    QVERIFY(marked != entries.end());
    QCOMPARE(*marked, QStringLiteral("STINGER (Zeile 2, vom Spiel überschrieben)"));
    list->showPopup();
    QAbstractItemView* view = list->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    const int needed = view->fontMetrics().horizontalAdvance(*marked);
    QVERIFY2(list->width() < needed, "the box is narrower than the entry");
    QVERIFY2(view->viewport()->width() > needed,
             qPrintable(QStringLiteral("%1 < %2").arg(view->viewport()->width()).arg(needed)));
    list->hidePopup();
}

QTEST_MAIN(tst_vehiclelist)
#include "tst_vehiclelist.moc"
