// "Änderungen anzeigen…": what a Save would write differently from the file on disk, and its
// "Speichern", through the real window.
#include "tablefixture.h"

#include "editor/document/kindfields.h"
#include "editor/preview/previewwindow.h"
#include "handling/load.h"
#include "tests/support/texts.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>

using fixture::editorwindow;
using fixture::lines;
using fixture::vehicle;

namespace {

// What the window shows: its lines, and the marked fields line by line as "line: field".
struct shownpreview {
    QStringList lines;
    QStringList marks;
};

QDialog* previewof(const editorwindow& w) {
    return w.window->findChild<QDialog*>(QStringLiteral("previewwindow"));
}

shownpreview readpreview(const editorwindow& w) {
    shownpreview shown;
    const QTextDocument* document =
        previewof(w)->findChild<QPlainTextEdit*>(QStringLiteral("previewlist"))->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        shown.lines << block.text();
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().background().style() != Qt::NoBrush)
                shown.marks << block.text().left(3) + QStringLiteral(": ") + it.fragment().text();
    }
    return shown;
}

QPushButton* previewbutton(const editorwindow& w, const char* name) {
    return previewof(w)->findChild<QPushButton*>(QLatin1String(name));
}

void typeinto(toolkit::textbox* box, const QString& text) {
    box->selectAll();
    QTest::keyClicks(box, text);
}

// A file of count vehicles, each with the given mass.
std::string vehicles(int count, const char* mass) {
    std::string all;
    for (int i = 0; i < count; ++i)
        all += vehicle("V" + std::to_string(100000 + i), {{2, mass}}) + "\r\n";
    return all;
}

void overwrite(const QString& path, const std::string& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
}

} // namespace

class tst_preview : public QObject {
    Q_OBJECT

private slots:
    void differences();
    void kindvalues();
    void spacingonly();
    void nothingtochange();
    void failedsave();
    void manychanges();
};

// The window lists what a Save writes differently from the file on disk.
void tst_preview::differences() {
    editorwindow w;
    // KESTREL has a tab behind its identifier, as shipped files do; it is written as read until
    // it is edited. The marker line has an LF only.
    const std::string kestrel = "KESTREL\t" + vehicle("KESTREL").substr(8);
    const std::string file =
        "; cars\n" + lines({vehicle("ADMIRAL"), kestrel, vehicle("STALLION", {{2, "1500.0"}})});
    const QString path = w.openbytes(file);
    typeinto(w.text(2), QStringLiteral("1700.0"));
    w.choose(QStringLiteral("KESTREL"));
    typeinto(w.text(14), QStringLiteral("190.0")); // still the box's focus: in the document at once
    w.trigger("menupreview");
    QVERIFY(previewof(w));
    QVERIFY(previewof(w)->isVisible());
    const shownpreview shown = readpreview(w);

    const QByteArray read = w.read(path);
    const std::string ondisk(read.data(), static_cast<std::size_t>(read.size()));
    const std::vector<handling::rawline> old = handling::splitlines(ondisk);
    QCOMPARE(previewof(w)->windowTitle(),
             QStringLiteral("Änderungen – ") + QFileInfo(path).fileName() + QStringLiteral("[*] – Quorvel"));
    QCOMPARE(shown.lines.size(), 9);
    QCOMPARE(shown.lines[0], QStringLiteral("Zeile 2, ADMIRAL"));
    QCOMPARE(shown.lines[1], QStringLiteral("alt: ") + toolkit::totext(old[1].text));
    // The marks in words too, named as the window names the fields.
    QCOMPARE(shown.lines[3], QStringLiteral("Geändert: Gewicht von 1650.0 auf 1700.0"));
    QCOMPARE(shown.lines[5], QStringLiteral("Zeile 3, KESTREL"));
    QCOMPARE(shown.lines[6], QStringLiteral("alt: ") + toolkit::totext(old[2].text));
    QVERIFY(shown.lines[6].contains(QLatin1Char('\t')));
    QCOMPARE(shown.lines[8], QStringLiteral("Geändert: Höchstgeschwindigkeit von 165.0 auf 190.0"));
    // The marker line with its LF and STALLION nobody edited are written as read: not listed.

    // The keys move the caret through the lines, for a screen reader to follow.
    auto* list = previewof(w)->findChild<QPlainTextEdit*>(QStringLiteral("previewlist"));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->textCursor().blockNumber(), 1);
    QTest::keyClick(list, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(list->textCursor().blockNumber(), 8);
    QCOMPARE(shown.marks, texts({"alt: 1650.0", "neu: 1700.0", "alt: 165.0", "neu: 190.0"}));

    // Save from the window writes exactly the lines it showed.
    QVERIFY(previewbutton(w, "previewsave")->isEnabled());
    QTest::mouseClick(previewbutton(w, "previewsave"), Qt::LeftButton);
    QCOMPARE(w.messages.take(), QStringList());
    QTRY_VERIFY(!previewof(w));
    QVERIFY(!w.window->isWindowModified());
    const QByteArray written = w.read(path);
    const std::vector<handling::rawline> now =
        handling::splitlines(std::string_view(written.data(), written.size()));
    QCOMPARE(now.size(), old.size());
    QCOMPARE(QStringLiteral("neu: ") + toolkit::totext(now[1].text), shown.lines[2]);
    QCOMPARE(QStringLiteral("neu: ") + toolkit::totext(now[2].text), shown.lines[7]);
    QCOMPARE(now[0].text, old[0].text);
    QCOMPARE(now[3].text, old[3].text);
    QVERIFY(written.startsWith("; cars\n"));
    QCOMPARE(written.count("\r\n"), 3);
}

// A changed boat and bike value are named by the line's kind, its identifier and the captions.
void tst_preview::kindvalues() {
    fixture::tableeditor w;
    const std::string boat = "%\tRIO\t0.6 2.0 0.3 1.5 6.0 0.7 0.5 0.05 0.6 2.0 0.9 0.8 0.9 5.0";
    const std::string bike = "!  PCJ600 0.1 1.0 -0.1 1.5 45.0 45.0 0.5 0.7 0.1 0.0 35.0 -30.0 0.3 0.5 0.6";
    w.openbytes(lines({vehicle("RIO"), boat, bike, ";the end"}));
    w.opentable();
    using handling::linekind;
    w.table->showkind(linekind::boat);
    w.edit(1, editor::kindcolumn(linekind::boat, 1), QStringLiteral("0.7"));
    w.table->showkind(linekind::bike);
    w.edit(1, editor::kindcolumn(linekind::bike, 5), QStringLiteral("50.0"));
    w.edit(1, editor::kindcolumn(linekind::bike, 11), QStringLiteral("40.0"));
    w.trigger("menupreview");
    QVERIFY(previewof(w));
    const shownpreview shown = readpreview(w);
    QCOMPARE(shown.lines.size(), 9);
    QCOMPARE(shown.lines[0], QStringLiteral("Zeile 2, Boot RIO"));
    QCOMPARE(shown.lines[3], QStringLiteral("Geändert: Schub Y von 0.6 auf 0.7"));
    QCOMPARE(shown.lines[5], QStringLiteral("Zeile 3, Motorrad PCJ600"));
    QCOMPARE(shown.lines[8],
             QStringLiteral("Geändert: Größte Neigung von 45.0 auf 50.0, Wheelie-Winkel von 35.0 auf 40.0"));
}

// Lines that a Save writes with the same fields but other blanks or ends than the file on disk
// has (another program rewrote it) are counted, not listed.
void tst_preview::spacingonly() {
    editorwindow w;
    const std::string kestrel = "KESTREL\t" + vehicle("KESTREL").substr(8);
    const std::string file = "; cars\r" + vehicle("ADMIRAL") + "\r\n" + kestrel + "\r\n; end";
    const QString path = w.openbytes(file);
    w.trigger("menupreview");
    QCOMPARE(readpreview(w).lines, QStringList{QStringLiteral("Keine Änderungen.")});
    QTest::mouseClick(previewbutton(w, "previewclose"), Qt::LeftButton);
    QTRY_VERIFY(!previewof(w));
    // On disk now: CR LF after every line and a blank for the tab.
    const std::string rewritten = lines({"; cars", vehicle("ADMIRAL"), vehicle("KESTREL"), "; end"});
    overwrite(path, rewritten);
    w.trigger("menupreview");
    QCOMPARE(readpreview(w).lines,
             QStringList{QStringLiteral("3 Zeilen ändern nur Zeilenende oder Abstände.")});
    QVERIFY(previewbutton(w, "previewsave")->isEnabled());
    // Enter closes the window; only a click on "Speichern" writes.
    QTest::keyClick(previewof(w)->findChild<QPlainTextEdit*>(QStringLiteral("previewlist")), Qt::Key_Return);
    QTRY_VERIFY(!previewof(w));
    QCOMPARE(w.read(path), QByteArray::fromStdString(rewritten));

    // One line only.
    const QString other = w.openbytes(lines({"; cars", kestrel}));
    overwrite(other, lines({"; cars", vehicle("KESTREL")}));
    w.trigger("menupreview");
    QCOMPARE(readpreview(w).lines,
             QStringList{QStringLiteral("1 Zeile ändert nur Zeilenende oder Abstände.")});
}

void tst_preview::nothingtochange() {
    const QStringList nothing{QStringLiteral("Keine Änderungen.")};
    {
        // No file held.
        editorwindow w;
        w.trigger("menupreview");
        QCOMPARE(readpreview(w).lines, nothing);
        QVERIFY(!previewbutton(w, "previewsave")->isEnabled());
    }
    editorwindow w;
    const QString path =
        w.openbytes(lines({"; cars", vehicle("ADMIRAL"), "KESTREL\t" + vehicle("KESTREL").substr(8)}));
    w.trigger("menusave");
    w.trigger("menupreview");
    QCOMPARE(readpreview(w).lines, nothing);
    QVERIFY(!previewbutton(w, "previewsave")->isEnabled());
    // A value typed back to what it was changes nothing either; the window took it over.
    typeinto(w.text(2), QStringLiteral("1650.0"));
    QTest::mouseClick(previewbutton(w, "previewclose"), Qt::LeftButton);
    QTRY_VERIFY(!previewof(w));
    w.trigger("menupreview");
    QCOMPARE(readpreview(w).lines, nothing);
    QCOMPARE(w.read(path).count("1650.0"), 2);
}

void tst_preview::failedsave() {
    // A field with a blank refuses the save: the window says so first, and stays listing.
    editorwindow w;
    w.openbytes(lines({vehicle("ADMIRAL")}));
    typeinto(w.text(3), QStringLiteral("2 2"));
    w.trigger("menupreview");
    const shownpreview shown = readpreview(w);
    QVERIFY2(
        shown.lines.first().startsWith(QStringLiteral("Das Fahrzeug ADMIRAL kann nicht gespeichert werden")),
        qPrintable(shown.lines.first()));
    QTest::mouseClick(previewbutton(w, "previewsave"), Qt::LeftButton);
    QCOMPARE(w.messages.take().size(), 1);
    QVERIFY(previewof(w) && previewof(w)->isVisible());
    QCOMPARE(readpreview(w).lines, shown.lines);
}

// A file replaced on disk by one where every line differs: the first lines are listed, the rest
// counted; a listing that takes long shows its progress and can be cancelled, leaving the
// window as it was.
void tst_preview::manychanges() {
    editorwindow w;
    const int count = int(editor::previewwindow::listlimit) + 12345;
    const QString path = w.openbytes(vehicles(count, "1650.0"));
    overwrite(path, vehicles(count, "1700.0"));
    w.trigger("menupreview");
    QVERIFY(previewof(w));
    QStringList shown = readpreview(w).lines;
    QCOMPARE(shown.size(), int(editor::previewwindow::listlimit) * 5 + 1);
    QCOMPARE(shown[shown.size() - 6], QStringLiteral("Zeile 10000, V109999"));
    QCOMPARE(shown.last(), QStringLiteral("… und 12.345 weitere Zeilen"));
    QVERIFY(previewbutton(w, "previewsave")->isEnabled());
    QTest::mouseClick(previewbutton(w, "previewclose"), Qt::LeftButton);
    QTRY_VERIFY(!previewof(w));

    editor::previewwindow::progressdelayms = 0;
    bool cancelled = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* progress = w.window->findChild<QProgressDialog*>();
        if (!progress || !progress->isVisible() || cancelled)
            return;
        QCOMPARE(progress->labelText(), QStringLiteral("Änderungen werden ermittelt…"));
        auto* button = progress->findChild<QPushButton*>();
        QCOMPARE(button->text(), QStringLiteral("Abbrechen"));
        QTest::mouseClick(button, Qt::LeftButton);
        cancelled = true;
    });
    watch.start(0);
    w.trigger("menupreview");
    watch.stop();
    editor::previewwindow::progressdelayms = 500;
    QVERIFY(cancelled);
    QVERIFY(!previewof(w));
    QVERIFY(!w.window->findChild<QProgressDialog*>());
    QVERIFY(!w.window->isWindowModified());
    // And the next one runs to its end.
    w.trigger("menupreview");
    QVERIFY(previewof(w));
    QCOMPARE(readpreview(w).lines.last(), QStringLiteral("… und 12.345 weitere Zeilen"));
}

QTEST_MAIN(tst_preview)
#include "tst_preview.moc"
