// The comparison over a common base, and another file that cannot be read, through the real
// comparison window.
#include "compare/comparefixture.h"

class tst_comparebase : public QObject {
    Q_OBJECT
private slots:
    void threeway();
    void unreadable();
};

void tst_comparebase::threeway() {
    // The car mod open, the bike mod compared with it over the game's file.
    comparing w;
    w.open(w.cars);
    editor::comparewindow* c = w.compare(w.bikes);
    w.dialogs.answer(w.base);
    w.press(c, "comparebase");
    // The one conflict first, with the three values; then the file's order.
    QCOMPARE(w.rows(c),
             QStringList({
                 QStringLiteral("ADMIRAL|Gewicht|01700.0|01800.0|01650.0|Konflikt"),
                 QStringLiteral("TAXI|Antriebsräder|Allrad|Hinten|Hinten|hier geändert"),
                 QStringLiteral("TAXI|Motorart|Diesel|p|p|hier geändert"),
                 QStringLiteral("TAXI|Eigenschaften: NO_DOORS|0002010|0002000|0002000|hier geändert"),
                 QStringLiteral("STRETCH|Fahrzeug|vorhanden|fehlt|fehlt|hier neu"),
                 QStringLiteral("BIKE|Beschleunigung|22.0|24.5|22.0|dort geändert"),
                 QStringLiteral("BIKE|Eigenschaften: IS_BIKE|0002000|0012000|0002000|dort geändert"),
                 QStringLiteral("PCJ600|Höchstgeschwindigkeit|165.0|190.0|165.0|dort geändert"),
                 QStringLiteral("FREEWAY|Fahrzeug|fehlt|vorhanden|fehlt|dort neu"),
             }));
    w.press(c, "comparechanges");
    QCOMPARE(w.undotext(), QStringLiteral("Übernehmen: 3 Werte und 1 Fahrzeug aus bikes.cfg"));
    QCOMPARE(w.rows(c).size(), 5);
    QCOMPARE(w.data.carcount(), 6);
    QCOMPARE(w.cell(6, 1), QStringLiteral("FREEWAY"));
    QCOMPARE(w.cell(6, 34), QStringLiteral("BIKE"));
    // One undo takes back the values and the vehicle together.
    w.trigger("menuundo");
    QCOMPARE(w.data.carcount(), 5);
    QCOMPARE(w.cell(4, 31), QStringLiteral("0002000"));
    QTRY_COMPARE(w.rows(c).size(), 9);
    w.trigger("menuredo");
    QCOMPARE(w.data.carcount(), 6);
    QTRY_COMPARE(w.rows(c).size(), 5);
    QCOMPARE(w.rows(c).first(), QStringLiteral("ADMIRAL|Gewicht|01700.0|01800.0|01650.0|Konflikt"));
    QCOMPARE(w.cell(4, 31), QStringLiteral("0012000"));
    QCOMPARE(w.cell(5, 14), QStringLiteral("190.0"));
    QCOMPARE(w.cell(2, 16), QStringLiteral("4"));
    QVERIFY(!c->findChild<QPushButton*>(QStringLiteral("comparechanges"))->isEnabled());

    // The conflict's choice: "hier" keeps the car mod's weight, "dort" takes the bike mod's as a
    // step of its own.
    w.pick(c, QStringLiteral("ADMIRAL|Gewicht"), 0);
    QTRY_COMPARE(w.rows(c).first(), QStringLiteral("ADMIRAL|Gewicht|01700.0|01800.0|01650.0|Konflikt: hier"));
    QCOMPARE(w.undotext(), QStringLiteral("Übernehmen: 3 Werte und 1 Fahrzeug aus bikes.cfg"));
    w.pick(c, QStringLiteral("ADMIRAL|Gewicht"), 1);
    QTRY_COMPARE(w.rows(c).size(), 4);
    QCOMPARE(w.cell(1, 2), QStringLiteral("01800.0"));
    QCOMPARE(w.undotext(), QStringLiteral("Übernehmen: 1 Wert aus bikes.cfg"));
    QCOMPARE(w.read(w.bikes), QByteArray::fromStdString(bikemod()));
    QCOMPARE(w.read(w.base), QByteArray::fromStdString(gamefile()));
}

void tst_comparebase::unreadable() {
    comparing w;
    w.open(w.base);
    // No window for a file that cannot be read, only the reader's message.
    QVERIFY(!w.compare(w.dir.filePath(QStringLiteral("fehlt.cfg"))));
    QCOMPARE(w.messages.take(), QStringList{QStringLiteral("Fehler beim Lesen von ") +
                                            w.dir.filePath(QStringLiteral("fehlt.cfg")) +
                                            QStringLiteral(". Die Datei existiert nicht.")});
    editor::comparewindow* c = w.compare(w.cars);
    const QStringList before = w.rows(c);
    // A folder as the other file, and as the base: the window stays as it was.
    QCOMPARE(w.compare(w.dir.path()), c);
    w.dialogs.answer(w.dir.path());
    w.press(c, "comparebase");
    QCOMPARE(w.messages.take(), QStringList(2, QStringLiteral("Fehler beim Lesen von ") + w.dir.path() +
                                                   QStringLiteral(". Der Pfad ist ein Ordner.")));
    QCOMPARE(w.rows(c), before);
    QCOMPARE(c->windowTitle(), QStringLiteral("Vergleich mit cars.cfg – base.cfg[*] – Quorvel"));
    // Escape closes it, as it does the info windows.
    QApplication::setActiveWindow(c);
    QVERIFY(QTest::qWaitForWindowActive(c));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : c, Qt::Key_Escape);
    QTRY_VERIFY(!w.window->findChild<editor::comparewindow*>());
}

QTEST_MAIN(tst_comparebase)
#include "tst_comparebase.moc"
