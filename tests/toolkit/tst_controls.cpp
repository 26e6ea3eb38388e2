// The text boxes' typing limit and paste, Enter and change notifications, and the check box
// looks, through real widgets.
#include "toolkit/style.h"
#include "toolkit/toolkit.h"

#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace toolkit;

// Drives text boxes, a button, check boxes and the application's style with synthetic keys, clicks
// and renders, and compares the resulting texts, signals and pixels with expected ones. Qt Test
// runs the private slots in declared order; a slot ending in _data fills a table, and the slot it
// is named after runs once per row, fetching the columns by name. Widgets are built afresh for
// every run, so what carries over is application-wide: the clipboard, the check box looks already
// drawn, and the style. The last slot puts a proxy over that style and leaves it there.
class tst_controls : public QObject {
    Q_OBJECT

private slots:
    void typinglimit_data();
    void typinglimit();
    void programtext();
    void paste_data();
    void paste();
    void enterkey_data();
    void enterkey();
    void synchronouschange();
    void clickonchange();
    void keypress();
    void checkboxlooks_data();
    void checkboxlooks();
    void extensionarrow();
};

void tst_controls::typinglimit_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::newRow("eighth character refused") << ""
                                              << "12345678"
                                              << "1234567";
    QTest::newRow("nothing more into a program's long text") << "12345678"
                                                             << "9"
                                                             << "12345678";
    // The result is still one character over the limit of 7: deleting has to work even when it
    // does not bring the text back within bounds.
    QTest::newRow("long text can be shortened") << "123456789"
                                                << "\b"
                                                << "12345678";
    QTest::newRow("within the limit") << "C0"
                                      << "1"
                                      << "C01";
}

void tst_controls::typinglimit() {
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    textbox box;
    // The limit is set before the start text, so the rows with long texts also show that settext
    // is not cut by it.
    box.settypinglimit(7);
    box.settext(start);
    // Backspace deletes before the cursor, so it has to stand at the end for "123456789" to become
    // "12345678".
    box.setCursorPosition(static_cast<int>(start.size()));
    for (QChar c : typed) {
        // The table writes Backspace as \b. It is sent as the key, so the box deletes instead of
        // being offered a character to insert.
        if (c == QLatin1Char('\b'))
            QTest::keyClick(&box, Qt::Key_Backspace);
        else
            QTest::keyClicks(&box, QString(c));
    }
    QCOMPARE(box.text(), result);
}

// A text set by the program is held whole, past the typing limit.
void tst_controls::programtext() {
    textbox box;
    box.settypinglimit(7);
    box.settext(QStringLiteral("12345678"));
    QCOMPARE(box.text(), QStringLiteral("12345678"));
    // Far beyond QLineEdit's default maxLength of 32767.
    const QString huge(40000, QLatin1Char('7'));
    // A box left at that default would keep 32767 of the 40000 characters, and the comparison
    // would fail.
    box.settext(huge);
    QCOMPARE(box.text(), huge);
}

void tst_controls::paste_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("from"); // the selection the paste replaces, or the cursor
    // 0 means no selection: the paste then goes in at the cursor.
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("result");
    // Where the cursor ends up: from plus the number of characters kept.
    QTest::addColumn<int>("cursor");
    QTest::newRow("into an empty box") << "" << 0 << 0 << "123456789"
                                       << "1234567" << 7;
    QTest::newRow("at the end") << "C0" << 2 << 0 << "12345678"
                                << "C012345" << 7;
    // Two of seven places are taken, so five characters fit: ABCDE goes in before C0 and the
    // cursor stops at 0 + 5, not at the end of the text.
    QTest::newRow("at the start") << "C0" << 0 << 0 << "ABCDEFGH"
                                  << "ABCDEC0" << 5;
    QTest::newRow("in the middle") << "2801" << 2 << 0 << "FFFF"
                                   << "28FFF01" << 5;
    // The selected "2345" gives up its places first. "1" and "6" remain, which leaves room for 7 -
    // 2 = 5 characters, and the cursor lands at 1 + 5 = 6.
    QTest::newRow("over a selection") << "123456" << 1 << 4 << "ABCDEFGHI"
                                      << "1ABCDE6" << 6;
    QTest::newRow("that fits") << "C0" << 2 << 0 << "1"
                               << "C01" << 3;
    QTest::newRow("into a full box") << "1234567" << 7 << 0 << "8"
                                     << "1234567" << 7;
    // The text is already past the limit, so there is no room at all; the paste adds nothing and
    // must not trim what is there either.
    QTest::newRow("into a program's long text") << "12345678" << 8 << 0 << "9"
                                                << "12345678" << 8;
}

// Pasting is typing, by key or by the context menu: of a paste that would pass the limit, the
// characters that fit are kept.
void tst_controls::paste() {
    QFETCH(QString, start);
    QFETCH(int, from);
    QFETCH(int, length);
    QFETCH(QString, pasted);
    QFETCH(QString, result);
    QFETCH(int, cursor);
    textbox box;
    box.settypinglimit(7);
    box.settext(start);
    if (length)
        box.setSelection(from, length);
    else
        box.setCursorPosition(from);
    // The clipboard outlives the row, so it is filled anew before every paste.
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box.text(), result);
    // The text alone would not show a cursor that jumped to the end after a paste at the start or
    // in the middle.
    QCOMPARE(box.cursorPosition(), cursor);
}

void tst_controls::enterkey_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("pressed");
    // The casts matter: Qt Test checks the type of each value against its column, and a bare
    // Qt::Key is not an int.
    QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << true;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << true;
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                 << false;
    QTest::newRow("A") << int(Qt::Key_A) << Qt::KeyboardModifiers() << false;
}

// Return, Enter and Space press a command button; other keys do not.
void tst_controls::enterkey() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, pressed);
    QWidget window;
    auto* button = new commandbutton(QStringLiteral("Wasserfahrzeug-Info"), &window);
    window.show();
    // Keyboard focus takes effect in an active window, so activation is requested and awaited
    // before setFocus.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    button->setFocus();
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    QTest::keyClick(button, Qt::Key(key), modifiers);
    if (pressed) {
        // An animated click emits clicked from a timer after the key event, so the count is polled
        // while the event loop runs.
        QTRY_COMPARE(clicks.size(), 1);
    } else {
        // A click, animated or not, would hold the button down from the key on.
        QVERIFY(!button->isDown());
        // Zero clicks would not be enough alone, since an animated click reports late; the check
        // above rules out one still pending.
        QCOMPARE(clicks.size(), 0);
    }
}

// The event loop is not run between a change and its check, so textChanged has to arrive before
// the call that caused it returns.
void tst_controls::synchronouschange() {
    textbox box;
    QStringList seen;
    connect(&box, &QLineEdit::textChanged, this, [&](const QString& t) { seen.append(t); });
    box.settext(QStringLiteral("C0"));
    QCOMPARE(seen, QStringList{QStringLiteral("C0")});
    // Setting the text the box already holds is no change and must not be reported.
    box.settext(QStringLiteral("C0"));
    QCOMPARE(seen.size(), 1);
    box.end(false);
    QTest::keyClicks(&box, QStringLiteral("1"));
    QCOMPARE(seen.last(), QStringLiteral("C01"));
    // The byte 0xE4 is ä in Latin-1 and Windows-1252. Text set as bytes has to reach the same
    // signal, already decoded.
    box.setbytes("\xE4");
    QCOMPARE(seen.last(), QStringLiteral("ä"));
}

void tst_controls::clickonchange() {
    checkbox box(QStringLiteral("IS_VAN"));
    box.resize(100, 17);
    box.show();
    // The spy listens to toggled, so it counts changes of state, whether made by the program or by
    // the mouse.
    QSignalSpy clicks(&box, &QCheckBox::toggled);
    box.setChecked(false);
    QCOMPARE(clicks.count(), 0);
    box.setChecked(true);
    box.setChecked(true);
    QCOMPARE(clicks.count(), 1);
    // With the height fixed at 17, y = 8 is the middle row, and x = 6 lies near the left edge,
    // where a left-to-right check box has its indicator.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(6, 8));
    QCOMPARE(clicks.count(), 2);
    QVERIFY(!box.isChecked());
}

// KeyPress reports every key with text, those that toggle the box too.
void tst_controls::keypress() {
    checkbox box(QStringLiteral("IS_BUS"));
    QSignalSpy keys(&box, &checkbox::keypressed);
    QSignalSpy clicks(&box, &QCheckBox::toggled);
    QTest::keyClick(&box, Qt::Key_A);
    QTest::keyClick(&box, Qt::Key_Space);
    QTest::keyClick(&box, Qt::Key_Shift); // no text
    // Three keys were sent, but Shift carries no text, so two reports are expected; the second is
    // the space.
    QCOMPARE(keys.count(), 2);
    QCOMPARE(keys.at(1).at(0).toString(), QStringLiteral(" "));
    QCOMPARE(clicks.count(), 1); // Space still toggles the box
}

void tst_controls::checkboxlooks_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("ratio"); // device pixels a pixel
    // In turn, as the boxes keep what they drew: a look that differed in something the copy
    // does not tell apart would show the one before.
    QTest::newRow("unchecked") << int(Qt::Unchecked) << true << false << 1;
    QTest::newRow("checked") << int(Qt::Checked) << true << false << 1;
    QTest::newRow("partly checked") << int(Qt::PartiallyChecked) << true << false << 1;
    QTest::newRow("checked, disabled") << int(Qt::Checked) << false << false << 1;
    QTest::newRow("checked, dark") << int(Qt::Checked) << true << true << 1;
    QTest::newRow("unchecked, dark, disabled") << int(Qt::Unchecked) << false << true << 1;
    // Differs from the "checked" row in the ratio alone, so a copy kept without regard to it would
    // come out at the wrong resolution here.
    QTest::newRow("checked, twice the pixels") << int(Qt::Checked) << true << false << 2;
}

// A check box looks the same whether the style draws its box or copies it from one drawn before.
void tst_controls::checkboxlooks() {
    QFETCH(int, state);
    QFETCH(bool, enabled);
    QFETCH(bool, dark);
    QFETCH(int, ratio);
    QWidget back;
    back.resize(140, 40);
    back.setAutoFillBackground(true);
    if (dark) {
        QPalette p = back.palette();
        p.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
        p.setColor(QPalette::Base, QColor(0x23, 0x23, 0x23));
        p.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
        p.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
        back.setPalette(p);
    }
    // Both widgets live on the stack. The box is declared after its parent, so it is destroyed
    // first and leaves the parent's child list before the parent would delete it.
    checkbox box(QStringLiteral("IS_VAN"), &back);
    box.setGeometry(7, 5, 120, 30);
    box.setTristate(state == Qt::PartiallyChecked);
    box.setCheckState(Qt::CheckState(state));
    box.setEnabled(enabled);
    // Renders the parent with copying switched on or off. The switch is global, so it is turned
    // back on before returning, ready for the next call and row.
    const auto drawn = [&](bool copied) {
        copyindicators(copied);
        // At ratio 2 the 140 by 40 widget fills 280 by 80 device pixels, while its layout stays
        // the same.
        QImage image(back.size() * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        // A new QImage has uninitialised pixels; a fixed fill makes areas left unpainted compare
        // equal.
        image.fill(Qt::magenta);
        back.render(&image);
        copyindicators(true);
        return image;
    };
    // Twice: the first paint of a look finds it, the second copies it.
    const QImage first = drawn(true), again = drawn(true);
    const QImage afresh = drawn(false);
    // The first comparison catches a look wrongly taken from an earlier row, the second a copy
    // that differs from the drawing.
    QCOMPARE(first, afresh);
    QCOMPARE(again, afresh);
}

// The menu bar's extension arrow, read when first drawn, is the style's own arrow in every
// size, mode and direction; the style stays the one the application had.
void tst_controls::extensionarrow() {
    QStyle* const had = QApplication::style();
    // Read before the proxy goes in, so that a separate instance of the same style can be created
    // below for comparison.
    const QString name = had->name();
    deferextensionicon();
    deferextensionicon(); // once is enough: no second proxy
    const auto* over = qobject_cast<QProxyStyle*>(QApplication::style());
    // A second proxy would have the first one as its base, not the original style.
    QVERIFY(over && over->baseStyle() == had);
    // Built after the proxy is installed, so the menu bar gets its icon through it.
    QMainWindow window;
    // Qt's own object name for the button a menu bar shows when its entries do not fit.
    auto* button = window.menuBar()->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    QVERIFY(button);
    const QIcon deferred = button->icon();
    QVERIFY(!deferred.isNull());
    // This instance is never installed in the application, so its icons do not pass through the
    // proxy.
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(name));
    QVERIFY(plain);
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QStyleOption option;
        // The style may pick a different arrow for right-to-left layouts, which it learns from the
        // option.
        option.direction = direction;
        const QIcon shown =
            QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &option);
        const QIcon own = plain->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &option);
        QCOMPARE(shown.availableSizes(), own.availableSizes());
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active})
            for (const QSize size : {QSize(8, 8), QSize(16, 16), QSize(20, 20), QSize(40, 40)}) {
                QCOMPARE(shown.actualSize(size, mode), own.actualSize(size, mode));
                QCOMPARE(shown.pixmap(size, 1.0, mode).toImage(), own.pixmap(size, 1.0, mode).toImage());
                // The same logical size at two device pixels a pixel: 16 by 16 may yield up to 32
                // by 32.
                QCOMPARE(shown.pixmap(size, 2.0, mode).toImage(), own.pixmap(size, 2.0, mode).toImage());
                const auto painted = [&](const QIcon& icon) {
                    // A margin of 3 pixels on every side, 22 by 22 for a 16 by 16 icon, also
                    // reveals painting outside the rectangle or a shifted arrow.
                    QImage image(size + QSize(6, 6), QImage::Format_ARGB32_Premultiplied);
                    image.fill(Qt::transparent);
                    QPainter painter(&image);
                    icon.paint(&painter, QRect(QPoint(3, 3), size), Qt::AlignCenter, mode);
                    return image;
                };
                QCOMPARE(painted(shown), painted(own));
            }
    }
}

// Creates the QApplication that the widgets, clipboard and style calls depend on before running
// the slots.
QTEST_MAIN(tst_controls)
#include "tst_controls.moc"
