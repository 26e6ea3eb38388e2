// Range marks on the text boxes through the real window, in a light and in a dark palette.
#include "fixture.h"

#include "editor/document/fields.h"

#include <QImage>
#include <QPalette>

using fixture::editorwindow;
using fixture::lines;
using fixture::vehicle;

namespace {

QPalette darkpalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    return dark;
}

// Whether the box is drawn with the mark: its filled corner, and dashes in the mark's colour
// just inside its left border.
bool framed(toolkit::textbox* box) {
    const QImage image = box->grab().toImage();
    const QColor mark = toolkit::markcolour(box->palette());
    int dashes = 0;
    for (int y = 3; y < image.height() - 3; ++y)
        dashes += image.pixelColor(2, y) == mark;
    return dashes >= (image.height() - 6) / 3 && image.pixelColor(image.width() - 2, 1) == mark;
}

const QString outside = QStringLiteral("Außerhalb des Bereichs");
const QString nonumber = QStringLiteral("Keine Zahl");

} // namespace

class tst_marks : public QObject {
    Q_OBJECT

private slots:
    void typedvalues_data();
    void typedvalues();
    void vehicleswitch();
};

void tst_marks::typedvalues_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("words");
    const struct {
        const char* name;
        int column; // 11 is "[0.0 - 1.0]", 28 "[-0.5 - 0.0]", 26 "[1 - 100000]", 31 "[HEX]", 15 none
        const char* typed;
        const QString& words;
    } cases[] = {
        {"inside", 11, "0.5", QString()},
        {"lower bound", 11, "0.0", QString()},
        {"upper bound", 11, "1.0", QString()},
        {"just outside", 11, "1.01", outside},
        {"below", 11, "-0.1", outside},
        {"not a number", 11, "abc", nonumber},
        {"decimal comma, read as 0", 11, "0,5", QString()},
        {"exponent, read as 1000", 26, "1e3", QString()},
        {"exponent out of range", 11, "1e3", outside},
        {"acceleration, no range", 15, "22.0", QString()},
        {"empty", 11, "", QString()},
        {"negative bound", 28, "-0.5", QString()},
        {"above negative range", 28, "0.1", outside},
        {"integer range", 26, "100001", outside},
        {"no range", 31, "zz", QString()},
    };
    for (bool dark : {false, true})
        for (const auto& c : cases)
            QTest::addRow("%s, %s", dark ? "dark" : "light", c.name)
                << dark << c.column << QString::fromUtf8(c.typed) << c.words;
}

void tst_marks::typedvalues() {
    QFETCH(bool, dark);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, words);
    editorwindow w;
    if (dark)
        w.window->setPalette(darkpalette());
    w.openbytes(lines({vehicle("ADMIRAL")}));
    toolkit::textbox* box = w.text(column);
    const QString hint = box->toolTip();
    const QString description = box->accessibleDescription();
    QVERIFY(!framed(box));
    // First a value out of every range, so each row shows the mark going as well as coming.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("999999"));
    QCOMPARE(framed(box), editor::range(column) != nullptr);
    box->selectAll();
    if (typed.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, typed);
    QCOMPARE(box->text(), typed);
    // Away from the box, so no focus frame is drawn.
    w.text(2)->setFocus();
    QCOMPARE(framed(box), !words.isEmpty());
    const QString added = words.isEmpty() ? QString() : QLatin1Char('\n') + words;
    QCOMPARE(box->toolTip(), hint + added);
    QCOMPARE(box->accessibleDescription(), description + added);
    // The mark changes nothing: the value goes into the row as typed.
    QCOMPARE(w.cell(1, column), column == 31 ? w.cell(1, 31) : typed);
}

// The marks follow the vehicle shown.
void tst_marks::vehicleswitch() {
    editorwindow w;
    const QString path =
        w.openbytes(lines({vehicle("ADMIRAL"), vehicle("KESTREL", {{11, "1.5"}, {26, "x1"}})}));
    QVERIFY(!framed(w.text(11)));
    w.choose(QStringLiteral("KESTREL"));
    QVERIFY(framed(w.text(11)));
    QCOMPARE(w.text(11)->toolTip(), QStringLiteral("[0.0 - 1.0]\n") + outside);
    QCOMPARE(w.text(26)->toolTip(), QStringLiteral("[1 - 100000]\n") + nonumber);
    w.choose(QStringLiteral("ADMIRAL"));
    QVERIFY(!framed(w.text(11)));
    QCOMPARE(w.text(11)->toolTip(), QStringLiteral("[0.0 - 1.0]"));
    QCOMPARE(w.text(26)->toolTip(), QStringLiteral("[1 - 100000]"));
    // A value held out of range opens, shows and saves as it is.
    w.trigger("menusave");
    QCOMPARE(w.messages.take(), QStringList());
    QVERIFY(w.read(path).contains(" 1.5 "));
    QVERIFY(w.read(path).contains(" x1 "));
}

QTEST_MAIN(tst_marks)
#include "tst_marks.moc"
