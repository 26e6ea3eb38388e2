// The namesakes the vehicle list marks, found from the identifiers alone, are the whole check's:
// the game's reader joins, glues and stops lines, and only vehicle lines take a slot.
#include "handling/check.h"
#include "handling/load.h"
#include "tests/support/vehiclelines.h"

#include <QTest>

class tst_namesakes : public QObject {
    Q_OBJECT
private slots:
    void asthecheck_data();
    void asthecheck();
};

void tst_namesakes::asthecheck_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");
    QTest::newRow("three of one, one unknown")
        << cfglines({goodcar("ADMIRAL"), goodcar("NOSUCH"), goodcar("ADMIRAL"), goodcar("NOSUCH"),
                     goodcar("ADMIRAL")})
        << 2;
    // Behind the end line the game reads nothing.
    QTest::newRow("end line") << cfglines({goodcar("ADMIRAL"), endline, goodcar("ADMIRAL")}) << 0;
    // A glued line's identifier begins with the empty line's line feed: no slot of its own.
    QTest::newRow("empty line") << cfglines({goodcar("ADMIRAL"), "", goodcar("ADMIRAL"), goodcar("ADMIRAL")})
                                << 1;
    // A lone CR joins the second line to the first, whose identifier it takes.
    QTest::newRow("lone CR") << goodcar("ADMIRAL") + "\r" + goodcar("ADMIRAL") + "\r\n" + goodcar("ADMIRAL") +
                                    "\r\n"
                             << 1;
    // Marked lines and comments take no vehicle slot; a byte order mark is part of the first.
    const QByteArray bom = "\xEF\xBB\xBF";
    QTest::newRow("marks") << cfglines({goodcar(bom + "ADMIRAL"), "! ADMIRAL 1 2", "; ADMIRAL",
                                        goodcar("ADMIRAL"), goodcar("BANSHEE"), "   ", goodcar("BANSHEE")})
                           << 1;
}

void tst_namesakes::asthecheck() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    handling::handlingdata data;
    QVERIFY(handling::loadbytes(data, bytes.toStdString()));
    QStringList whole, alone;
    for (const handling::finding& f : handling::checkfile(data))
        if (f.rule == handling::findingrule::repeated)
            whole << QStringLiteral("%1 row %2 other %3 %4")
                         .arg(f.line)
                         .arg(f.row)
                         .arg(f.other)
                         .arg(QString::fromStdString(f.vehicle));
    for (const handling::finding& f : handling::namesakes(data))
        alone << QStringLiteral("%1 row %2 other %3 %4")
                     .arg(f.line)
                     .arg(f.row)
                     .arg(f.other)
                     .arg(QString::fromStdString(f.vehicle));
    QCOMPARE(alone, whole);
    QCOMPARE(alone.size(), count);
}

QTEST_GUILESS_MAIN(tst_namesakes)
#include "tst_namesakes.moc"
