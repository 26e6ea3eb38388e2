// The toolkit's error box, its two modal services, the range marks and the pacing of a window's
// catch-up, through real widgets and the event loop.
#include "tests/support/texts.h"
#include "toolkit/pacer.h"
#include "toolkit/toolkit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace toolkit;

class tst_toolkit : public QObject {
    Q_OBJECT

private slots:
    void errorboxmakeup();
    void recorder();
    void dialogpathandscript();
    void realdialogcancel();
    void realdialogconfirm();
    void everybyte();
    void ranges_data();
    void ranges();
    void rangemarktexts();
    void pacing();
};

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
    QCOMPARE(script.titles(), texts({"Öffnen", "Speichern unter", "Öffnen"}));
}

// The real dialog offers our filters, and cancelling it keeps the path.
void tst_toolkit::realdialogcancel() {
    filedialog dialog;
    dialog.setpath(QStringLiteral("/kept"));
    QStringList filters;
    QString title;
    QTimer::singleShot(0, this, [&] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            filters = d->nameFilters();
            title = d->windowTitle();
            d->reject();
        }
    });
    dialog.showopen(nullptr);
    // A mod's own file name is listed too, and every file where it has another ending.
    QCOMPARE(filters, texts({"Handling-Dateien (*.cfg)", "Alle Dateien (*)"}));
    QCOMPARE(title, QStringLiteral("Öffnen"));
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
        // The number atof reads, as the game does: up to a comma or a second point.
        {"[0.0 - 1.0]", "0,5", in},
        {"[0.0 - 1.0]", "2,5", out},
        {"[0.0 - 1.0]", "abc", nan},
        {"[0.0 - 1.0]", "1e-1", in},
        {"[1 - 100000]", "1e3", in},
        {"[0.0 - 1.0]", "1e3", out},
        {"[0.0 - 1.0]", " 0.5", nan},
        {"[0.0 - 1.0]", "0.5.1", in},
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
    box.setrange(parserange(box.toolTip()));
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

// A change after a pause is followed on the next turn of the event loop; changes coming faster
// are followed together, not before the gap has passed, and none is left unfollowed.
void tst_toolkit::pacing() {
    std::vector<qint64> runs;
    QElapsedTimer clock;
    clock.start();
    pacer pace(
        50, [&] { runs.push_back(clock.elapsed()); }, nullptr);
    pace.ask();
    QVERIFY(pace.due());
    QCoreApplication::processEvents();
    QCOMPARE(runs.size(), std::size_t(1));
    for (int k = 0; k < 5; ++k) {
        pace.ask();
        QCoreApplication::processEvents();
    }
    QCOMPARE(runs.size(), std::size_t(1));
    QTRY_VERIFY(!pace.due());
    QCOMPARE(runs.size(), std::size_t(2));
    QVERIFY(runs[1] - runs[0] >= 45);
    // Caught up by the window itself: what was asked is done.
    pace.ask();
    pace.done();
    QVERIFY(!pace.due());
    QTest::qWait(80);
    QCOMPARE(runs.size(), std::size_t(2));
    pace.ask();
    QCoreApplication::processEvents();
    QCOMPARE(runs.size(), std::size_t(3));
}

QTEST_MAIN(tst_toolkit)
#include "tst_toolkit.moc"
