// The windows beside the editor as a screen reader and the keyboard reach them: each a window
// to a reader with a title of one form, closed by Escape and Ctrl+W, opened with the focus on
// its list and giving it back to the editor; and every text of every window answering every
// boundary at every offset.
#include "compare/comparefixture.h"
#include "fixture.h"

#include "editor/check/checkwindow.h"
#include "editor/preview/previewwindow.h"
#include "editor/table/tablewindow.h"

#include <QAccessible>
#include <QComboBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QTableView>

namespace {

// Opens the satellite by its menu item and gives it with its list.
std::pair<QWidget*, QWidget*> opensatellite(comparing& w, const QString& which) {
    if (which == QLatin1String("table")) {
        w.trigger("menutable");
        auto* t = w.named<editor::tablewindow>(QStringLiteral("tablewindow"));
        return {t, t->view()};
    }
    if (which == QLatin1String("compare")) {
        editor::comparewindow* c = w.compare(w.cars);
        return {c, c->list()};
    }
    if (which == QLatin1String("check")) {
        w.trigger("menucheck");
        auto* c = w.named<editor::checkwindow>(QStringLiteral("checkwindow"));
        return {c, c->findChild<QTableView*>(QStringLiteral("checklist"))};
    }
    w.trigger("menupreview");
    auto* p = w.named<QDialog>(QStringLiteral("previewwindow"));
    return {p, p ? p->findChild<QPlainTextEdit*>(QStringLiteral("previewlist")) : nullptr};
}

constexpr QAccessible::TextBoundaryType boundaries[] = {
    QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
    QAccessible::ParagraphBoundary, QAccessible::LineBoundary};

// How many texts of window's widgets were asked every boundary at every offset.
int askalltexts(QWidget* window) {
    int asked = 0;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        QAccessibleTextInterface* text = iface ? iface->textInterface() : nullptr;
        if (!text)
            continue;
        const int size = text->characterCount();
        for (int offset = 0; offset <= std::min(size, 400); ++offset)
            for (QAccessible::TextBoundaryType type : boundaries) {
                int start = -1, end = -1;
                text->textAtOffset(offset, type, &start, &end);
                text->textAfterOffset(offset, type, &start, &end);
                text->textBeforeOffset(offset, type, &start, &end);
            }
        int start = -1, end = -1;
        text->textAtOffset(size, QAccessible::WordBoundary, &start, &end);
        ++asked;
    }
    return asked;
}

} // namespace

class tst_satellites : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void windows_data();
    void windows();
    void everytext();
    void choiceescape();
    void selectedcells_data();
    void selectedcells();
};

void tst_satellites::cleanup() {
    fixture::closeall();
}

void tst_satellites::windows_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("escape"); // else Ctrl+W
    const auto window = int(QAccessible::Window), dialog = int(QAccessible::Dialog);
    QTest::newRow("table, Escape") << "table"
                                   << "Alle Fahrzeuge – handling.cfg – Quorvel" << window << true;
    QTest::newRow("table, Ctrl+W") << "table"
                                   << "Alle Fahrzeuge – handling.cfg – Quorvel" << window << false;
    QTest::newRow("comparison, Escape")
        << "compare"
        << "Vergleich mit cars.cfg – handling.cfg – Quorvel" << window << true;
    QTest::newRow("comparison, Ctrl+W")
        << "compare"
        << "Vergleich mit cars.cfg – handling.cfg – Quorvel" << window << false;
    QTest::newRow("findings, Escape") << "check"
                                      << "Prüfen – handling.cfg – Quorvel" << dialog << true;
    QTest::newRow("findings, Ctrl+W") << "check"
                                      << "Prüfen – handling.cfg – Quorvel" << dialog << false;
    QTest::newRow("changes, Escape") << "preview"
                                     << "Änderungen – handling.cfg – Quorvel" << dialog << true;
    QTest::newRow("changes, Ctrl+W") << "preview"
                                     << "Änderungen – handling.cfg – Quorvel" << dialog << false;
}

// Each window is a window to a reader, named in one form, opens with the focus on its list and
// closes by its key, the editor active again.
void tst_satellites::windows() {
    QFETCH(QString, which);
    QFETCH(QString, title);
    QFETCH(int, role);
    QFETCH(bool, escape);
    comparing w;
    w.openbytes(fixture::lines({fixture::vehicle("ADMIRAL"), fixture::vehicle("BANSHEE")}));
    const auto [window, list] = opensatellite(w, which);
    QVERIFY(window && list);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(window);
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), title);
    QTRY_COMPARE(QApplication::focusWidget(), list);

    QPointer<QWidget> watched(window);
    if (escape)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
    QTRY_VERIFY(!watched || !watched->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), w.window.get());
}

// No text of any window hangs a screen reader that asks for a word at the end.
void tst_satellites::everytext() {
    comparing w;
    w.openbytes(fixture::lines({fixture::vehicle("ADMIRAL"), fixture::vehicle("BANSHEE")}));
    QVERIFY(askalltexts(w.window.get()) > 30);
    for (const char* which : {"table", "compare", "check"}) {
        QWidget* window = opensatellite(w, QLatin1String(which)).first;
        QVERIFY(QTest::qWaitForWindowExposed(window));
        askalltexts(window);
    }
    // The table's filter and a cell's editor.
    auto* table = w.named<editor::tablewindow>(QStringLiteral("tablewindow"));
    auto* filter = table->findChild<QLineEdit*>(QStringLiteral("tablefilter"));
    filter->setText(QStringLiteral("ADM"));
    QVERIFY(askalltexts(table) >= 1);
    table->view()->edit(table->view()->model()->index(0, 1));
    QVERIFY(askalltexts(table) >= 2);
    QWidget* preview = opensatellite(w, QStringLiteral("preview")).first;
    QVERIFY(askalltexts(preview) >= 1);
}

// Escape in the comparison's open choice closes the choice alone, not the window.
void tst_satellites::choiceescape() {
    comparing w;
    w.open(w.cars);
    editor::comparewindow* c = w.compare(w.bikes);
    QVERIFY(c->setbase(w.base));
    QApplication::setActiveWindow(c);
    QVERIFY(QTest::qWaitForWindowActive(c));
    const QPoint at = w.cellat(c, QStringLiteral("ADMIRAL|Gewicht"), 5);
    QTest::mouseClick(c->list()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(c->list()->viewport(), Qt::LeftButton, {}, at);
    QPointer<QComboBox> box;
    QTRY_VERIFY((box = c->list()->viewport()->findChild<QComboBox*>(QStringLiteral("choice"))));
    QTRY_COMPARE(QApplication::focusWidget(), box.data());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!box || !box->isVisible());
    QVERIFY(c->isVisible());
}

void tst_satellites::selectedcells_data() {
    QTest::addColumn<QPalette>("palette");
    QPalette dark(QColor(0xee, 0xee, 0xee), QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    QPalette high(Qt::white, Qt::black);
    high.setColor(QPalette::Highlight, QColor(0x1a, 0xeb, 0xff));
    high.setColor(QPalette::HighlightedText, Qt::black);
    QTest::newRow("default") << QPalette();
    QTest::newRow("dark") << dark;
    QTest::newRow("high contrast") << high;
}

// The selected cells of every list read at 4.5:1, in the palette the desktop gives and after it
// changes.
void tst_satellites::selectedcells() {
    QFETCH(QPalette, palette);
    const QPalette before = QApplication::palette();
    comparing w;
    w.openbytes(fixture::lines({fixture::vehicle("ADMIRAL")}));
    QApplication::setPalette(palette);
    for (const char* which : {"table", "compare", "check"}) {
        QWidget* window = opensatellite(w, QLatin1String(which)).first;
        QCoreApplication::processEvents();
        for (auto* view : window->findChildren<QAbstractItemView*>()) {
            const QPalette p = view->palette();
            const double ratio = toolkit::contrastratio(p.color(QPalette::Active, QPalette::HighlightedText),
                                                        p.color(QPalette::Active, QPalette::Highlight));
            qInfo("%s %s: %.2f:1", which, qPrintable(view->objectName()), ratio);
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(which)).arg(ratio)));
        }
    }
    QApplication::setPalette(before);
}

QTEST_MAIN(tst_satellites)
#include "tst_satellites.moc"
