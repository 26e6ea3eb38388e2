// The text interfaces as screen readers ask them: every boundary at every offset, the end of
// the text included, answered with a piece of the text and without hanging, for each kind of
// text box.
#include "toolkit/accessible.h"
#include "toolkit/textpieces.h"
#include "toolkit/toolkit.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace toolkit;

namespace {

// The kinds askeverything goes through for each text; a kind left out here is not asked in
// everyoffset or everybox.
constexpr QAccessible::TextBoundaryType boundaries[] = {
    QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
    QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};

// Asks every boundary at, before and after every offset from -1 to one past the end; what is
// wrong, empty when nothing is.
QString askeverything(QAccessibleTextInterface* text) {
    // Pieces are checked against the text the interface itself reports, so the check also holds
    // for a box whose text the test does not know.
    const QString whole = text->text(0, text->characterCount());
    const int size = text->characterCount();
    for (QAccessible::TextBoundaryType type : boundaries)
        for (int offset = -1; offset <= size + 1; ++offset)
            for (int where = 0; where < 3; ++where) {
                // -7 is no offset an answer could hold, so an interface that leaves start or end
                // unset fails the range check below.
                int start = -7, end = -7;
                const QString piece = where == 0   ? text->textAtOffset(offset, type, &start, &end)
                                      : where == 1 ? text->textBeforeOffset(offset, type, &start, &end)
                                                   : text->textAfterOffset(offset, type, &start, &end);
                const QString at =
                    QStringLiteral("%1 at %2 of %3 (%4)").arg(type).arg(offset).arg(whole).arg(where);
                // Only size + 1 gets here. Outside the text the piece must be empty, and start and
                // end are left unchecked.
                if (offset > size) {
                    if (!piece.isEmpty())
                        return QStringLiteral("text outside: ") + at;
                    continue;
                }
                // An empty piece passes when start equals end within the text. Otherwise the
                // offsets must cut exactly the returned piece out of the whole.
                if (start < 0 || start > end || end > size || piece != whole.mid(start, end - start))
                    return QStringLiteral("bad piece %1..%2 %3: ").arg(start).arg(end).arg(piece) + at;
                // An offset of -1 stands for the end of the text, so with 27 characters it is
                // checked as 27.
                const int o = offset < 0 ? size : offset;
                // Only the piece at the offset has to contain it, as the ones before and after lie
                // beside it. The end counts as inside: 22..27 holds offset 27, which is how the
                // last word answers at the end of the text.
                if (where == 0 && size > 0 && type != QAccessible::CharBoundary && !(start <= o && o <= end))
                    return QStringLiteral("piece misses the offset: ") + at;
            }
    return QString();
}

} // namespace

// Qt Test runs each _data slot first and then its namesake once for every row, so the two names
// must keep matching.
class tst_accessible : public QObject {
    Q_OBJECT

private slots:
    void pieces_data();
    void pieces();
    void everyoffset_data();
    void everyoffset();
    void everybox();
};

void tst_accessible::pieces_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("where");
    QTest::addColumn<QString>("piece");
    QTest::addColumn<int>("start");
    // The enums travel through the table as int, and pieces() casts them back.
    const auto word = int(QAccessible::WordBoundary), character = int(QAccessible::CharBoundary),
               line = int(QAccessible::LineBoundary);
    const auto at = int(textside::at), before = int(textside::before), after = int(textside::after);
    // The word takes offsets 0 to 20, the blank 21 and the number 22 to 26, so 27 is the end of
    // the text and 28 lies outside.
    const QString speed = QStringLiteral("Höchstgeschwindigkeit 190.0");
    QTest::newRow("word at the end") << speed << 27 << word << at << "190.0" << 22;
    QTest::newRow("end given as -1") << speed << -1 << word << at << "190.0" << 22;
    QTest::newRow("word at its start") << speed << 0 << word << at << "Höchstgeschwindigkeit" << 0;
    QTest::newRow("blank between words") << speed << 21 << word << at << " " << 21;
    // Runs of blanks are pieces of their own: the word at 27 starts at 22, so the piece before it
    // is the blank at 21, not the long word.
    QTest::newRow("word before the last") << speed << 27 << word << before << " " << 21;
    QTest::newRow("nothing after the end") << speed << 27 << word << after << "" << 27;
    QTest::newRow("word after the first") << speed << 3 << word << after << " " << 21;
    // Unlike a word or a line, a character does not reach back from the end: the piece is empty
    // and starts at 27.
    QTest::newRow("no character at the end") << speed << 27 << character << at << "" << 27;
    QTest::newRow("last character before the end") << speed << 27 << character << before << "0" << 26;
    QTest::newRow("umlaut one character") << speed << 1 << character << at << "ö" << 1;
    QTest::newRow("line at the end") << speed << 27 << line << at << speed << 0;
    QTest::newRow("nothing before the line") << speed << 5 << line << before << "" << 0;
    QTest::newRow("empty text") << QString() << 0 << word << at << "" << 0;
    // A start of -1 marks an offset outside the text, and pieces() then leaves the end unchecked.
    QTest::newRow("outside") << speed << 28 << word << at << "" << -1;
}

void tst_accessible::pieces() {
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(int, type);
    QFETCH(int, where);
    QFETCH(QString, piece);
    QFETCH(int, start);
    int from = -7, to = -7;
    QCOMPARE(boundarytext(text, offset, QAccessible::TextBoundaryType(type), textside(where), &from, &to),
             piece);
    QCOMPARE(from, start);
    if (start >= 0)
        QCOMPARE(to, start + piece.size());
}

void tst_accessible::everyoffset_data() {
    QTest::addColumn<QString>("text");
    // Empty and one-character texts, blanks at both ends and in pairs, punctuation, and an e with
    // a combining accent, which is two QChars but one character to the reader. Each text also
    // names its row.
    for (const char* text : {"", "7", "Höchsgeschwindigkeit", "1.5 -0.2", "  zwei  Blanks ",
                             "Lesen/Schreiben.", "e\u0301 und Ä"})
        QTest::newRow(text) << QString::fromUtf8(text);
}

// A text box of ours, a plain line edit and a combo box's field, with every text: Qt's own
// interface of a line edit hangs at the end of a text.
void tst_accessible::everyoffset() {
    QFETCH(QString, text);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new textbox;
    auto* plain = new QLineEdit;
    auto* combo = new combobox;
    // The casts give the braced list one element type; three different pointer types would not
    // compile. Adding the widgets to the layout makes the window their parent, which deletes them.
    for (QWidget* w :
         {static_cast<QWidget*>(box), static_cast<QWidget*>(plain), static_cast<QWidget*>(combo)})
        layout->addWidget(w);
    box->settext(text);
    plain->setText(text);
    combo->settext(text);
    window.show();
    // For the combo box the line edit inside it is asked, since that is the widget holding the
    // text.
    for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(plain),
                       static_cast<QWidget*>(combo->lineEdit())}) {
        // Qt keeps the interface in its own cache and owns it, so the test must not delete it.
        QAccessibleTextInterface* iface = QAccessible::queryAccessibleInterface(w)->textInterface();
        QVERIFY2(iface, w->metaObject()->className());
        // Offsets count QChars, as QString::size does, so the accented e counts as two.
        QCOMPARE(iface->characterCount(), text.size());
        const QString wrong = askeverything(iface);
        QVERIFY2(wrong.isEmpty(),
                 qPrintable(QString::fromUtf8(w->metaObject()->className()) + QLatin1Char(' ') + wrong));
    }
}

// Every widget a window can hold that has a text interface answers, the announcer too.
void tst_accessible::everybox() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("&Gewicht"));
    auto* box = new textbox;
    label->setBuddy(box);
    layout->addWidget(label);
    layout->addWidget(box);
    auto* hidden = new QLineEdit(QStringLiteral("geheim"));
    hidden->setEchoMode(QLineEdit::Password);
    layout->addWidget(hidden);
    window.show();
    // Announced before the children are listed, so that whatever this adds to the window is asked
    // too.
    announce(box, QStringLiteral("Gewicht: Außerhalb des Bereichs"));
    int asked = 0;
    for (QWidget* w : window.findChildren<QWidget*>())
        if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
            iface && iface->textInterface()) {
            const QString wrong = askeverything(iface->textInterface());
            QVERIFY2(wrong.isEmpty(),
                     qPrintable(QString::fromUtf8(w->metaObject()->className()) + QLatin1Char(' ') + wrong));
            ++asked;
        }
    // Widgets without a text interface are skipped silently above, so only this count shows that
    // one has lost its interface.
    QCOMPARE(asked, 3);
    // The box has no name of its own here; it comes from the label whose buddy it is, without the
    // ampersand that marks the shortcut.
    QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name), QStringLiteral("Gewicht"));
    // A password field must not give its text away as its value.
    QCOMPARE(QAccessible::queryAccessibleInterface(hidden)->text(QAccessible::Value), QString());
}

QTEST_MAIN(tst_accessible)
#include "tst_accessible.moc"
