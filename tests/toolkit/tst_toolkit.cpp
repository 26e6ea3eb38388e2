// The toolkit's notification rules and its two modal services, through real widgets.
#include "tests/support/texts.h"
#include "toolkit/style.h"
#include "toolkit/toolkit.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace toolkit;

class tst_toolkit : public QObject {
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
    void errorboxmakeup();
    void recorder();
    void dialogpathandscript();
    void realdialogcancel();
    void realdialogconfirm();
    void everybyte();
    void ranges_data();
    void ranges();
    void rangemarktexts();
};

void tst_toolkit::typinglimit_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::newRow("eighth character refused") << ""
                                              << "12345678"
                                              << "1234567";
    QTest::newRow("nothing more into a program's long text") << "12345678"
                                                             << "9"
                                                             << "12345678";
    QTest::newRow("long text can be shortened") << "123456789"
                                                << "\b"
                                                << "12345678";
    QTest::newRow("within the limit") << "C0"
                                      << "1"
                                      << "C01";
}

void tst_toolkit::typinglimit() {
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    textbox box;
    box.settypinglimit(7);
    box.settext(start);
    box.setCursorPosition(static_cast<int>(start.size()));
    for (QChar c : typed) {
        if (c == QLatin1Char('\b'))
            QTest::keyClick(&box, Qt::Key_Backspace);
        else
            QTest::keyClicks(&box, QString(c));
    }
    QCOMPARE(box.text(), result);
}

// A text set by the program is held whole, past the typing limit.
void tst_toolkit::programtext() {
    textbox box;
    box.settypinglimit(7);
    box.settext(QStringLiteral("12345678"));
    QCOMPARE(box.text(), QStringLiteral("12345678"));
    // Far beyond QLineEdit's default maxLength of 32767.
    const QString huge(40000, QLatin1Char('7'));
    box.settext(huge);
    QCOMPARE(box.text(), huge);
}

void tst_toolkit::paste_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("from"); // the selection the paste replaces, or the cursor
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("cursor");
    QTest::newRow("into an empty box") << "" << 0 << 0 << "123456789"
                                       << "1234567" << 7;
    QTest::newRow("at the end") << "C0" << 2 << 0 << "12345678"
                                << "C012345" << 7;
    QTest::newRow("at the start") << "C0" << 0 << 0 << "ABCDEFGH"
                                  << "ABCDEC0" << 5;
    QTest::newRow("in the middle") << "2801" << 2 << 0 << "FFFF"
                                   << "28FFF01" << 5;
    QTest::newRow("over a selection") << "123456" << 1 << 4 << "ABCDEFGHI"
                                      << "1ABCDE6" << 6;
    QTest::newRow("that fits") << "C0" << 2 << 0 << "1"
                               << "C01" << 3;
    QTest::newRow("into a full box") << "1234567" << 7 << 0 << "8"
                                     << "1234567" << 7;
    QTest::newRow("into a program's long text") << "12345678" << 8 << 0 << "9"
                                                << "12345678" << 8;
}

// Pasting is typing, by key or by the context menu: of a paste that would pass the limit, the
// characters that fit are kept.
void tst_toolkit::paste() {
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
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box.text(), result);
    QCOMPARE(box.cursorPosition(), cursor);
}

void tst_toolkit::enterkey_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("pressed");
    QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << true;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << true;
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                 << false;
    QTest::newRow("A") << int(Qt::Key_A) << Qt::KeyboardModifiers() << false;
}

// Return, Enter and Space press a command button; other keys do not.
void tst_toolkit::enterkey() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, pressed);
    QWidget window;
    auto* button = new commandbutton(QStringLiteral("Wasserfahrzeug-Info"), &window);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    button->setFocus();
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    QTest::keyClick(button, Qt::Key(key), modifiers);
    if (pressed) {
        QTRY_COMPARE(clicks.size(), 1);
    } else {
        // A click, animated or not, would hold the button down from the key on.
        QVERIFY(!button->isDown());
        QCOMPARE(clicks.size(), 0);
    }
}

void tst_toolkit::synchronouschange() {
    textbox box;
    QStringList seen;
    connect(&box, &QLineEdit::textChanged, this, [&](const QString& t) { seen.append(t); });
    box.settext(QStringLiteral("C0"));
    QCOMPARE(seen, QStringList{QStringLiteral("C0")});
    box.settext(QStringLiteral("C0"));
    QCOMPARE(seen.size(), 1);
    box.end(false);
    QTest::keyClicks(&box, QStringLiteral("1"));
    QCOMPARE(seen.last(), QStringLiteral("C01"));
    box.setbytes("\xE4");
    QCOMPARE(seen.last(), QStringLiteral("ä"));
}

void tst_toolkit::clickonchange() {
    checkbox box(QStringLiteral("IS_VAN"));
    box.resize(100, 17);
    box.show();
    QSignalSpy clicks(&box, &QCheckBox::toggled);
    box.setChecked(false);
    QCOMPARE(clicks.count(), 0);
    box.setChecked(true);
    box.setChecked(true);
    QCOMPARE(clicks.count(), 1);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(6, 8));
    QCOMPARE(clicks.count(), 2);
    QVERIFY(!box.isChecked());
}

// KeyPress reports every key with text, those that toggle the box too.
void tst_toolkit::keypress() {
    checkbox box(QStringLiteral("IS_BUS"));
    QSignalSpy keys(&box, &checkbox::keypressed);
    QSignalSpy clicks(&box, &QCheckBox::toggled);
    QTest::keyClick(&box, Qt::Key_A);
    QTest::keyClick(&box, Qt::Key_Space);
    QTest::keyClick(&box, Qt::Key_Shift); // no text
    QCOMPARE(keys.count(), 2);
    QCOMPARE(keys.at(1).at(0).toString(), QStringLiteral(" "));
    QCOMPARE(clicks.count(), 1); // Space still toggles the box
}

void tst_toolkit::checkboxlooks_data() {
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
    QTest::newRow("checked, twice the pixels") << int(Qt::Checked) << true << false << 2;
}

// A check box looks the same whether the style draws its box or copies it from one drawn before.
void tst_toolkit::checkboxlooks() {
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
    checkbox box(QStringLiteral("IS_VAN"), &back);
    box.setGeometry(7, 5, 120, 30);
    box.setTristate(state == Qt::PartiallyChecked);
    box.setCheckState(Qt::CheckState(state));
    box.setEnabled(enabled);
    const auto drawn = [&](bool copied) {
        copyindicators(copied);
        QImage image(back.size() * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::magenta);
        back.render(&image);
        copyindicators(true);
        return image;
    };
    // Twice: the first paint of a look finds it, the second copies it.
    const QImage first = drawn(true), again = drawn(true);
    const QImage afresh = drawn(false);
    QCOMPARE(first, afresh);
    QCOMPARE(again, afresh);
}

void tst_toolkit::errorboxmakeup() {
    const auto box = errorbox(nullptr, QStringLiteral("Hier darf nur Hexadezimal geschrieben werden"));
    QCOMPARE(box->windowTitle(), QStringLiteral("Quorvel"));
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->text(), QStringLiteral("Hier darf nur Hexadezimal geschrieben werden"));
    QCOMPARE(box->buttons().size(), 1);
    QCOMPARE(box->standardButtons(), QMessageBox::Ok);
    QCOMPARE(box->windowModality(), Qt::ApplicationModal);
}

// The recorder takes the texts and opens no box.
void tst_toolkit::recorder() {
    {
        messagerecorder messages;
        showerror(nullptr, QStringLiteral("eins"));
        showerror(nullptr, QStringLiteral("zwei"));
        QCOMPARE(messages.take(), texts({"eins", "zwei"}));
        QVERIFY(messages.texts().isEmpty());
    }
    // Without a recorder the real box opens, modal, and returns once closed.
    QString seen;
    QTimer::singleShot(0, this, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    showerror(nullptr, QStringLiteral("drei"));
    QCOMPARE(seen, QStringLiteral("drei"));
}

void tst_toolkit::dialogpathandscript() {
    filedialog dialog;
    QCOMPARE(dialog.path(), QString());
    dialogscript script;
    script.answer(QStringLiteral("/data/handling.cfg"));
    script.cancel();
    dialog.showopen(nullptr);
    QCOMPARE(dialog.path(), QStringLiteral("/data/handling.cfg"));
    dialog.showsave(nullptr);
    QCOMPARE(dialog.path(), QStringLiteral("/data/handling.cfg")); // cancelled: unchanged
    dialog.showopen(nullptr);                                      // no answer left: cancelled
    QCOMPARE(dialog.path(), QStringLiteral("/data/handling.cfg"));
    QCOMPARE(script.asked(), texts({"open", "save", "open"}));
}

// The real dialog offers our filters, and cancelling it keeps the path.
void tst_toolkit::realdialogcancel() {
    filedialog dialog;
    dialog.setpath(QStringLiteral("/kept"));
    QStringList filters;
    QTimer::singleShot(0, this, [&] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            filters = d->nameFilters();
            d->reject();
        }
    });
    dialog.showopen(nullptr);
    // QFileDialog trims the descriptions' outer blanks; the order and the patterns are ours.
    QCOMPARE(filters, texts({"handling.cfg (handling.cfg)", "*.cfg (*.cfg)"}));
    QCOMPARE(QString::fromUtf8(dialogfilter[0].description), QStringLiteral("handling.cfg "));
    QCOMPARE(QString::fromUtf8(dialogfilter[1].description), QStringLiteral(" *.cfg "));
    QCOMPARE(dialog.path(), QStringLiteral("/kept"));
}

void tst_toolkit::realdialogconfirm() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("handling.cfg"));
    filedialog dialog;
    bool save = false;
    QTimer::singleShot(0, this, [&] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            save = d->acceptMode() == QFileDialog::AcceptSave;
            d->selectFile(file);
            static_cast<QDialog*>(d)->accept();
        }
    });
    dialog.showsave(nullptr);
    QVERIFY(save);
    QCOMPARE(dialog.path(), QFileInfo(file).absoluteFilePath());
}

void tst_toolkit::everybyte() {
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    textbox box;
    box.setbytes(all);
    QCOMPARE(box.bytes(), all);
    combobox combo;
    combo.setbytes(all);
    QCOMPARE(combo.bytes(), all);
}

void tst_toolkit::ranges_data() {
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("state"); // -1: the hint gives no range
    const int in = int(rangestate::inside), out = int(rangestate::outside), nan = int(rangestate::notanumber),
              none = int(rangestate::empty);
    const struct {
        const char *hint, *value;
        int state;
    } cases[] = {
        {"[0.0 - 1.0]", "0.5", in},
        {"[0.0 - 1.0]", "0.0", in},
        {"[0.0 - 1.0]", "1.0", in},
        {"[0.0 - 1.0]", "1", in},
        {"[0.0 - 1.0]", "1.01", out},
        {"[0.0 - 1.0]", "-0.0", in},
        {"[0.0 - 1.0]", "-0.01", out},
        {"[0.0 - 1.0]", ".5", in},
        {"[0.0 - 1.0]", "1.", in},
        {"[0.0 - 1.0]", "+0.3", in},
        {"[0.0 - 1.0]", "", none},
        {"[0.0 - 1.0]", "0,5", nan},
        {"[0.0 - 1.0]", "abc", nan},
        {"[0.0 - 1.0]", "1e-1", nan},
        {"[0.0 - 1.0]", " 0.5", nan},
        {"[0.0 - 1.0]", "0.5.1", nan},
        {"[0.0 - 1.0]", ".", nan},
        {"[0.0 - 1.0]", "-", nan},
        {"[0.0 - 1.0]", "nan", nan},
        {"[0.0 - 1.0]", "inf", nan},
        {"[1 - 100000]", "100000", in},
        {"[1 - 100000]", "0", out},
        {"[1 - 100000]", "026000", in},
        {"[-0.5 - 0.0]", "-0.5", in},
        {"[-0.5 - 0.0]", "-0.51", out},
        {"[-0.5 - 0.0]", "0.1", out},
        {"[-10.0 - 10.0]", "-10", in},
        {"[0.2 - 5.0]", "0.2", in},
        {"[0.2 - 5.0]", "0.19999", out},
        {"[HEX]", "2a", -1},
        {"", "1", -1},
        {"[0.0 - ]", "1", -1},
        {"[0.0 - 1.0] x", "1", -1},
    };
    for (const auto& c : cases)
        QTest::addRow("%s %s", c.hint, c.value)
            << QString::fromUtf8(c.hint) << QString::fromUtf8(c.value) << c.state;
}

void tst_toolkit::ranges() {
    QFETCH(QString, hint);
    QFETCH(QString, value);
    QFETCH(int, state);
    const std::optional<valuerange> range = parserange(hint);
    QCOMPARE(range.has_value(), state >= 0);
    if (range)
        QCOMPARE(int(checkrange(*range, value)), state);
}

void tst_toolkit::rangemarktexts() {
    // A description set after the range, as another part of the window may set it, survives the
    // mark coming and going; so does the tooltip.
    textbox box;
    box.setToolTip(QStringLiteral("[0.0 - 1.0]"));
    box.setrange(box.toolTip());
    box.setAccessibleDescription(QStringLiteral("Traktion"));
    box.settext(QStringLiteral("2"));
    QCOMPARE(box.toolTip(), QStringLiteral("[0.0 - 1.0]\nAußerhalb des Bereichs"));
    QCOMPARE(box.accessibleDescription(), QStringLiteral("Traktion\nAußerhalb des Bereichs"));
    box.settext(QStringLiteral("x"));
    QCOMPARE(box.accessibleDescription(), QStringLiteral("Traktion\nKeine Zahl"));
    box.setAccessibleDescription(QStringLiteral("Bereich 0 bis 1\nKeine Zahl"));
    box.settext(QStringLiteral("0.5"));
    QCOMPARE(box.toolTip(), QStringLiteral("[0.0 - 1.0]"));
    QCOMPARE(box.accessibleDescription(), QStringLiteral("Bereich 0 bis 1"));
    QCOMPARE(box.text(), QStringLiteral("0.5"));
}

QTEST_MAIN(tst_toolkit)
#include "tst_toolkit.moc"
