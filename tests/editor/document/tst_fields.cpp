// What a field is, asked by every view: its hint and its range agree, its name is its own, and
// typed text becomes the bytes the form would write.

#include "editor/document/fields.h"
#include "handling/columns.h"

#include <QSet>
#include <QTest>

using namespace editor;
namespace col = handling::col;

// Checks the per-column answers of the field functions against the handling core's column table,
// without a window. Two tests walk the columns from mass to the last field: one holds hint, range
// and numeric against the core's bounds, the other collects the names to prove none is empty or
// used twice. The third is data-driven: typed_data lists what is typed over which cell, and typed
// runs bytesfor once for each row.
class tst_fields : public QObject {
    Q_OBJECT
private slots:
    void hintsandranges();
    void names();
    void typed_data();
    void typed();
};

void tst_fields::hintsandranges() {
    // The box's hint is what the user reads, the range what marks and the check use: one may not
    // drift from the other.
    for (int c = col::mass; c <= handling::fieldcount; ++c) {
        // Acceleration's hint is no range of the game's values: nothing marks its values.
        const handling::rangehint* bounds = handling::rangeof(c);
        // Compares addresses, not values: range must hand out the core's own entry, or null where
        // there is none or it is not checked.
        QCOMPARE(range(c), bounds && bounds->checked ? bounds : nullptr);
        const QString said = hint(c);
        if (!bounds) {
            QVERIFY2(said.isEmpty() || said == QStringLiteral("[HEX]"), qPrintable(said));
            // Of the columns without bounds, only gears and abs may count as numeric.
            QVERIFY(!numeric(c) || c == col::gears || c == col::abs);
            continue;
        }
        // Built from the bounds' texts, not their numbers, so the hint must match them character
        // for character.
        QCOMPARE(said, QStringLiteral("[%1 - %2]")
                           .arg(QLatin1String(bounds->leasttext), QLatin1String(bounds->mosttext)));
        QVERIFY(numeric(c));
    }
}

void tst_fields::names() {
    QSet<QString> seen;
    for (int c = col::mass; c <= handling::fieldcount; ++c) {
        const QString name = fieldname(c);
        QVERIFY2(!name.isEmpty() && !seen.contains(name), qPrintable(name));
        seen.insert(name);
    }
    QCOMPARE(fieldname(col::tractionbias), QStringLiteral("Neigung (Traktion)"));
    QCOMPARE(fieldplace(col::mass), QStringLiteral("„Gewicht:“ im Rahmen „Verschiedenes“"));
    QCOMPARE(fieldplace(col::flags), QStringLiteral("„Eigenschaften“"));
    // The loop starts at mass and so never asks for the identifier, which must have no name here.
    QVERIFY(fieldname(col::identifier).isEmpty());
}

void tst_fields::typed_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("refused");
    // The typed text is decoded from UTF-8, while cell and bytes stay raw, so a row can expect a
    // single byte such as 0x80.
    const auto row = [](const char* name, int column, const char* text, const char* cell, const char* bytes,
                        cellrefusal why) {
        QTest::newRow(name) << column << QString::fromUtf8(text) << QByteArray(cell) << QByteArray(bytes)
                            << int(why);
    };
    row("number", col::mass, "1700.0", "1650.0", "1700.0", cellrefusal::none);
    row("out of range stays", col::mass, "-5", "1650.0", "-5", cellrefusal::none);
    row("code word", col::drive, "Vorne", "R", "F", cellrefusal::none);
    row("code as written", col::drive, "f", "R", "", cellrefusal::nochoice);
    row("code upper", col::drive, "F", "R", "F", cellrefusal::none);
    // X is accepted here where the cell already holds X; Seitlich over R is refused.
    row("unknown code kept", col::drive, "X", "X", "X", cellrefusal::none);
    row("no choice", col::drive, "Seitlich", "R", "", cellrefusal::nochoice);
    row("abs", col::abs, "1", "0", "1", cellrefusal::none);
    row("abs other", col::abs, "2", "0", "", cellrefusal::notabs);
    row("flags at limit", col::flags, "1234567", "0", "1234567", cellrefusal::none);
    row("flags too long", col::flags, "12345678", "0", "", cellrefusal::toolong);
    // The euro sign alone passes in the next row as byte 0x80, so it is U+0100 that gets this text
    // refused.
    row("outside code page", col::mass, "1\u20ac\u0100", "1", "", cellrefusal::codepage);
    row("euro sign kept", col::mass, "\u20ac", "1", "\x80", cellrefusal::none);
    row("identifier", col::identifier, "BUS", "ADMIRAL", "", cellrefusal::readonly);
}

void tst_fields::typed() {
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QByteArray, cell);
    QFETCH(QByteArray, bytes);
    QFETCH(int, refused);
    const bytesresult result = bytesfor(column, text, cell.toStdString());
    QCOMPARE(int(result.refused), refused);
    // The empty bytes in the refused rows are placeholders: after a refusal only the reason is
    // compared.
    if (refused == int(cellrefusal::none))
        QCOMPARE(QByteArray::fromStdString(result.bytes), bytes);
}

QTEST_GUILESS_MAIN(tst_fields)
#include "tst_fields.moc"
