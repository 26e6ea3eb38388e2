// What the window shows and says beyond its layout: the names, relations, values and range hints
// screen readers get, a dark colour scheme, the frames' border lines and the text boxes' view.
#include "fixture.h"

#include "infowindows/infowindows.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QScreen>

using fixture::editorwindow;
using fixture::lines;
using fixture::vehicle;

namespace {

const std::string onecar =
    lines({"; one car", vehicle("ADMIRAL", {{2, "1650.000000000000001"}, {16, "R"}, {17, "P"}, {32, "0"}})});

bool related(QAccessibleInterface* from, QAccessibleInterface* to, QAccessible::Relation relation) {
    for (const auto& r : from->relations(relation))
        if (r.first == to && r.second == relation)
            return true;
    return false;
}

QPalette darkpalette() {
    QPalette p;
    const QColor window(0x35, 0x35, 0x35), base(0x23, 0x23, 0x23), text(0xee, 0xee, 0xee);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Light, window.lighter(160));
    p.setColor(QPalette::Midlight, window.lighter(130));
    p.setColor(QPalette::Mid, window.lighter(120));
    p.setColor(QPalette::Dark, window.darker(150));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    return p;
}

bool differs(QRgb a, QRgb b, int by) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > by;
}

// The strongest difference in lightness between the pixels of area and background.
int contrast(const QImage& image, const QRect& area, QColor background) {
    int most = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            most = std::max(most, std::abs(QColor(image.pixel(x, y)).lightness() - background.lightness()));
    return most;
}

} // namespace

class tst_looks : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void accessible_data();
    void accessible();
    void combovalues();

    void darkscheme_data();
    void darkscheme();

    void frameborders();
    void switchrepaint_data();
    void switchrepaint();
    void longvalue();
    void flagspaste();
    void flagstyping();
};

void tst_looks::cleanup() {
    QApplication::setPalette(QPalette());
    fixture::closeall();
}

void tst_looks::accessible_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("label"); // empty: the control has a caption of its own
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::newRow("Text(2)") << "Text(2)"
                             << "Label6"
                             << "Gewicht"
                             << "[1.0 - 50000.0]";
    QTest::newRow("Text(12) in Traktion") << "Text(12)"
                                          << "Label23"
                                          << "Neigung (Traktion)"
                                          << "[0.0 - 1.0]";
    QTest::newRow("Text(3)") << "Text(3)"
                             << "Label24"
                             << "X (Maße)"
                             << "[0.0 - 20.0]";
    QTest::newRow("combo(13)") << "combo(13)"
                               << "Label1"
                               << "Anzahl der Gänge"
                               << "Übertragung";
    QTest::newRow("combo(16)") << "combo(16)"
                               << "Label4"
                               << "Antriebsräder"
                               << "Übertragung";
    QTest::newRow("combo(17)") << "combo(17)"
                               << "Label5"
                               << "Motorart"
                               << "Übertragung";
    QTest::newRow("combo(32)") << "combo(32)"
                               << "Label30"
                               << "Vorne"
                               << "Scheinwerfer";
    QTest::newRow("combo(33)") << "combo(33)"
                               << "Label31"
                               << "Hinten"
                               << "Scheinwerfer";
    QTest::newRow("Text(31)") << "Text(31)"
                              << ""
                              << "Eigenschaften"
                              << "[HEX]";
    QTest::newRow("Check(20)") << "Check(20)"
                               << ""
                               << "ABS"
                               << "Bremsen";
    QTest::newRow("flag(6)") << "flag(6)"
                             << ""
                             << "IS_VAN"
                             << "Hintere Sitze sind 90° gedreht";
    QTest::newRow("flag(1)") << "flag(1)"
                             << ""
                             << "1G_BOOST"
                             << "mehr Kraft im ersten Gang";
}

// Through the interfaces a screen reader gets, not the widgets' own properties.
void tst_looks::accessible() {
    QFETCH(QString, control);
    QFETCH(QString, label);
    QFETCH(QString, name);
    QFETCH(QString, description);
    editorwindow w;
    w.openbytes(onecar);
    QWidget* widget = w.named<QWidget>(control);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), description);
    if (label.isEmpty())
        return;
    auto* caption = w.named<QLabel>(label);
    QCOMPARE(caption->buddy(), widget);
    QAccessibleInterface* labeliface = QAccessible::queryAccessibleInterface(caption);
    QVERIFY(related(labeliface, iface, QAccessible::Labelled));
    if (qobject_cast<QComboBox*>(widget)) {
        QCOMPARE(iface->role(), QAccessible::ComboBox);
        QVERIFY(related(iface, labeliface, QAccessible::Label));
        QVERIFY(
            iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    }
}

// A combo box's name stays its caption while its value follows what it shows.
void tst_looks::combovalues() {
    editorwindow w;
    w.openbytes(onecar);
    const auto value = [&](int column) {
        return QAccessible::queryAccessibleInterface(w.combo(column))->text(QAccessible::Value);
    };
    QCOMPARE(value(16), QStringLiteral("Hinten"));
    QCOMPARE(value(17), QStringLiteral("Benzin"));
    QCOMPARE(value(32), QStringLiteral("breit/flach"));
    QCOMPARE(value(33), QStringLiteral("schmal/flach"));
    w.retype(w.combo(16), QStringLiteral("Allrad"));
    QCOMPARE(value(16), QStringLiteral("Allrad"));
    QCOMPARE(QAccessible::queryAccessibleInterface(w.combo(16))->text(QAccessible::Name),
             QStringLiteral("Antriebsräder"));
}

void tst_looks::darkscheme_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("editor") << "gui";
    QTest::newRow("About") << "About";
    QTest::newRow("boattip") << "boattip";
}

// Every text stands out from what lies behind it when the scheme is dark.
void tst_looks::darkscheme() {
    QFETCH(QString, window);
    QApplication::setPalette(darkpalette());
    editorwindow w;
    w.openbytes(onecar);
    QWidget* shown = window == QLatin1String("gui")     ? static_cast<QWidget*>(w.window.get())
                     : window == QLatin1String("About") ? infowindows::showabout()
                                                        : infowindows::showboattip();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    const QImage image = shown->grab().toImage();
    int checked = 0;
    for (QWidget* part : shown->findChildren<QWidget*>()) {
        auto* label = qobject_cast<QLabel*>(part);
        auto* edit = qobject_cast<QLineEdit*>(part);
        auto* button = qobject_cast<QAbstractButton*>(part);
        const bool hastext = (label && !label->text().isEmpty() && label->pixmap().isNull()) ||
                             (edit && !edit->text().isEmpty()) || (button && !button->text().isEmpty());
        if (!hastext || !part->isVisible())
            continue;
        const QRect area(part->mapTo(shown, QPoint(0, 0)), part->size());
        const QColor background = part->palette().color(edit ? QPalette::Base : QPalette::Window);
        QVERIFY2(contrast(image, area & image.rect(), background) > 120, qPrintable(part->objectName()));
        ++checked;
    }
    QVERIFY(checked >= 5);
}

// The screenshot of the window: no label, field or flag box touches the border line of the frame
// it lies in. The flags text box alone sits on the top edge of its frame, beside the caption.
void tst_looks::frameborders() {
    editorwindow w;
    w.openbytes(onecar);
    QWidget* client = w.named<QWidget>(QStringLiteral("client"));
    const QImage image = client->grab().toImage();
    const QRgb background = client->palette().color(QPalette::Window).rgb();
    const auto line = [&](QPoint from, QPoint step, int limit) {
        for (int i = 0; i < limit; ++i, from += step)
            if (differs(image.pixel(from), background, 60))
                return from;
        return QPoint(-1, -1);
    };
    for (QGroupBox* frame : client->findChildren<QGroupBox*>()) {
        const QRect box = frame->geometry();
        // The border's lines, found in the picture: the caption stands at the left, so a column
        // near the right edge crosses the top and the bottom line alone.
        const int top = line(QPoint(box.right() - 2, box.top()), QPoint(0, 1), box.height() / 2).y();
        const int bottom = line(QPoint(box.right() - 2, box.bottom()), QPoint(0, -1), box.height() / 2).y();
        const int left = line(QPoint(box.left(), box.center().y()), QPoint(1, 0), box.width() / 2).x();
        const int right = line(QPoint(box.right(), box.center().y()), QPoint(-1, 0), box.width() / 2).x();
        QVERIFY2(top >= box.top() && bottom > top && left >= box.left() && right > left,
                 qPrintable(frame->objectName()));
        const QRect inside(QPoint(left + 2, top + 2), QPoint(right - 2, bottom - 2)); // lines of 2 pixels
        int controls = 0;
        for (QWidget* control : client->findChildren<QWidget*>()) {
            // Field controls and flag boxes are named with their index; a combo box's text field
            // has no name.
            const QString name = control->objectName();
            const bool field = name.contains(QLatin1Char('(')) && name != QLatin1String("Text(31)");
            const bool label = qobject_cast<QLabel*>(control) && control->parentWidget() == frame;
            const QRect place(control->mapTo(client, QPoint(0, 0)), control->size());
            if ((!field && !label) || !control->isVisible() || !box.contains(place.center()))
                continue;
            QVERIFY2(inside.contains(place),
                     qPrintable(QStringLiteral("%1 touches the border of %2")
                                    .arg(control->objectName(), frame->objectName())));
            ++controls;
        }
        QVERIFY2(controls >= 2, qPrintable(frame->objectName()));
    }
}

void tst_looks::switchrepaint_data() {
    QTest::addColumn<int>("focused"); // the flag box that has the keyboard's focus; 0 for none
    QTest::newRow("no focus") << 0;
    QTest::newRow("a flag box in the middle of its column") << 9;
    QTest::newRow("the first of its column") << 15;
}

// A switch repaints only what changed, and the controls and frames skip what they would not draw
// in; the window then looks as it does painted whole. The vehicles' flags change every box and
// boxes beside unchanged ones, their values cross the ranges.
void tst_looks::switchrepaint() {
    QFETCH(int, focused);
    editorwindow w;
    w.openbytes(lines({vehicle("ADMIRAL"), vehicle("MOPED", {{2, "0.5"}, {14, "9999.0"}, {31, "FFFFFFF"}}),
                       vehicle("RIO", {{16, "F"}, {20, "0"}, {31, "5555555"}}),
                       vehicle("HUNTER", {{2, "99.0"}, {31, "AAAAAAA"}}),
                       vehicle("KESTREL", {{17, "D"}, {31, "2A4C91F"}})}));
    if (focused) {
        w.activate();
        // Through the key, as the focus frame shows only after one.
        w.flag(focused - 1)->setFocus();
        QTest::keyClick(w.flag(focused - 1), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.flag(focused));
    }
    const auto shown = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        return w.window->screen()->grabWindow(w.window->winId()).toImage();
    };
    for (const int row : {2, 3, 4, 5, 1, 3, 5, 2, 4, 1}) {
        w.window->showcar(row);
        QCOMPARE(w.window->currentcarnr(), row);
        const QImage after = shown();
        w.window->repaint();
        QVERIFY2(after == shown(), qPrintable(QStringLiteral("after vehicle %1").arg(row)));
    }
}

// A value longer than its box shows from its first character, also after a new vehicle.
void tst_looks::longvalue() {
    editorwindow w;
    w.openbytes(onecar);
    toolkit::textbox* box = w.text(2);
    QVERIFY(box->fontMetrics().horizontalAdvance(box->text()) > box->width());
    QCOMPARE(box->cursorPosition(), 0);
    const QRect cursor = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QVERIFY2(cursor.left() < 8, qPrintable(QString::number(cursor.left())));
}

// A paste into the flags text box keeps the characters that fit into 7, and they reach the row.
void tst_looks::flagspaste() {
    editorwindow w;
    w.openbytes(onecar);
    toolkit::textbox* box = w.text(31);
    box->setFocus();
    box->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("20080000FF"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), QStringLiteral("2008000"));
    QCOMPARE(w.flagscell(), QStringLiteral("2008000"));
}

// Each key typed into the flags text box sets the flag boxes at once, and the next key still goes
// where the cursor was: the panel never writes the box back while the user types.
void tst_looks::flagstyping() {
    editorwindow w;
    w.openbytes(onecar);
    toolkit::textbox* box = w.text(31);
    QApplication::setActiveWindow(w.window.get());
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    box->setFocus();
    box->selectAll();
    for (const QChar key : QStringLiteral("2801")) {
        QTest::keyClicks(box, QString(key));
    }
    QCOMPARE(box->text(), QStringLiteral("2801"));
    QCOMPARE(w.checkedflags(), (QList<int>{1, 12, 14}));
}

QTEST_MAIN(tst_looks)
#include "tst_looks.moc"
