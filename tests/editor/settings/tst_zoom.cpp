// The zoom through the real window, started as from a desktop whose font is 14 points (through
// the qt6ct platform theme): every caption fits its control and no two controls overlap at any
// step, the step is kept for the next start, and 100 % is the window as laid out.
#include "compare/comparefixture.h"
#include "fixture.h"

#include "editor/settings/settings.h"
#include "editor/settings/zoom.h"
#include "infowindows/infowindows.h"
#include "toolkit/toolkit.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>

#include <memory>

using fixture::editorwindow;
using fixture::lines;
using fixture::vehicle;

namespace {

QTemporaryDir* desktop = nullptr; // the desktop's settings: qt6ct's, and the program's

// The open top-level window of that name.
QWidget* toplevel(const char* name) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String(name) && window->isVisible())
            return window;
    return nullptr;
}

// What of each control's caption does not fit it, and which controls overlap, in words.
QStringList misfits(QWidget* window) {
    QStringList found;
    QList<QPair<QWidget*, QRect>> leaves;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != window)
            continue;
        const QFontMetrics metrics = w->fontMetrics();
        int needed = 0, room = w->width();
        QRect drawn = w->rect(); // what the control draws, for the overlaps
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty()) {
            needed =
                label->wordWrap() ? label->heightForWidth(room) : metrics.horizontalAdvance(label->text());
            if (label->wordWrap())
                room = label->height();
            // Rows of labels stand closer than their boxes are high; their texts do not touch.
            drawn = metrics.boundingRect(label->contentsRect(),
                                         int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0),
                                         label->text());
        } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
            // The room the style gives the caption beside the indicator.
            QStyleOptionButton option;
            option.initFrom(box);
            const QRect contents = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
            room = contents.width();
            needed = metrics.horizontalAdvance(box->text());
            // The layouts space the flags closer than their boxes are high; what they draw does
            // not touch.
            const QRect text(contents.left(), contents.center().y() - metrics.height() / 2, needed,
                             metrics.height());
            drawn = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).united(text);
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            needed = metrics.horizontalAdvance(button->text()) + 6;
        } else if (auto* frame = qobject_cast<QGroupBox*>(w)) {
            needed = metrics.horizontalAdvance(frame->title()) + 12;
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = true;
            room = combo->style()
                       ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
                       .width();
            for (int i = 0; i < combo->count() && combo->count() < 20; ++i)
                needed = std::max(needed, metrics.horizontalAdvance(combo->itemText(i)) + 2);
        }
        if (needed > room)
            found << QStringLiteral("%1 braucht %2, hat %3").arg(w->objectName()).arg(needed).arg(room);
        const bool leaf = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
                          qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w);
        if (leaf && !qobject_cast<QComboBox*>(w->parentWidget()) &&
            w->objectName() != QLatin1String("Label(1)"))
            leaves.append({w, drawn.translated(w->mapTo(window, QPoint(0, 0)))});
    }
    for (int i = 0; i < leaves.size(); ++i)
        for (int j = i + 1; j < leaves.size(); ++j)
            if (leaves[i].second.intersects(leaves[j].second))
                found << leaves[i].first->objectName() + QStringLiteral(" überdeckt ") +
                             leaves[j].first->objectName();
    return found;
}

} // namespace

class tst_zoom : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void desktopfont();
    void desktopsteps_data();
    void desktopsteps();
    void everystep_data();
    void everystep();
    void openinfowindow();
    void everywindow_data();
    void everywindow();
    void stylesheetfont();
    void kept();
};

void tst_zoom::cleanup() {
    fixture::closeall();
    if (const std::unique_ptr<QSettings> kept = editor::opensettings(true))
        kept->clear();
    toolkit::setzoompercent(100);
}

// The window starts at the step of the desktop's font until the user picks one.
void tst_zoom::desktopfont() {
    QVERIFY2(QApplication::font().pointSizeF() == 14.0,
             "the qt6ct platform theme (Debian package qt6ct) did not give the desktop's 14-point font");
    editorwindow w;
    QCOMPARE(toolkit::zoompercent(), 150);
    QCOMPARE(w.named<QWidget>(QStringLiteral("client"))->size(), QSize(843, 770));
    QCOMPARE(misfits(w.window.get()), QStringList());
}

void tst_zoom::desktopsteps_data() {
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("percent");
    QTest::newRow("small") << 8.0 << 100;
    QTest::newRow("Qt's default") << 9.0 << 100;
    QTest::newRow("10 pt") << 10.0 << 100;
    QTest::newRow("11 pt") << 11.0 << 125;
    QTest::newRow("14 pt") << 14.0 << 150;
    QTest::newRow("16 pt") << 16.0 << 175;
    QTest::newRow("very large") << 30.0 << 200;
}

void tst_zoom::desktopsteps() {
    QFETCH(double, points);
    QFETCH(int, percent);
    QCOMPARE(editor::desktopzoom(points), percent);
}

void tst_zoom::everystep_data() {
    QTest::addColumn<int>("percent");
    for (int percent : editor::zoomsteps)
        QTest::addRow("%d %%", percent) << percent;
}

// Everything scales by the one factor, and fits, in the editor and both info windows.
void tst_zoom::everystep() {
    QFETCH(int, percent);
    editorwindow w;
    w.openbytes(lines({vehicle("ADMIRAL")}));
    editor::choosezoom(percent);
    QCOMPARE(w.named<QWidget>(QStringLiteral("client"))->size(), QSize(toolkit::px(8430), toolkit::px(7695)));
    QCOMPARE(w.text(2)->geometry(), toolkit::pixels(2040, 3120, 1095, 285));
    QCOMPARE(w.text(2)->font().pointSizeF(), 8.25 * percent / 100);
    for (QWidget* window :
         {static_cast<QWidget*>(w.window.get()), infowindows::showabout(), infowindows::showboattip()}) {
        const QStringList found = misfits(window);
        for (const QString& m : found)
            qInfo("%s: %s", qPrintable(window->objectName()), qPrintable(m));
        QVERIFY(found.isEmpty());
    }
}

// The info windows open while the zoom changes are built anew at the new step, their texts
// fitting, where the user had moved them; the editor keeps the focus.
void tst_zoom::openinfowindow() {
    editorwindow w;
    QPointer<QWidget> about = infowindows::showabout();
    QPointer<QWidget> boattip = infowindows::showboattip();
    about->move(40, 50);
    boattip->move(300, 20);
    w.activate();
    editor::choosezoom(125);
    QVERIFY(!about && !boattip);
    about = toplevel("About");
    boattip = toplevel("boattip");
    QVERIFY(about && about->isVisible() && boattip && boattip->isVisible());
    QCOMPARE(about->pos(), QPoint(40, 50));
    QCOMPARE(boattip->pos(), QPoint(300, 20));
    QCOMPARE(about->width(), toolkit::px(5730));
    QCOMPARE(misfits(about), QStringList());
    QCOMPARE(misfits(boattip), QStringList());
    QCOMPARE(QApplication::activeWindow(), w.window.get());
    // A closed one stays closed.
    boattip->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    editor::choosezoom(150);
    QVERIFY(toplevel("About") && !toplevel("boattip"));
}

void tst_zoom::everywindow_data() {
    QTest::addColumn<int>("percent");
    QTest::addColumn<bool>("zoomfirst");
    for (int percent : editor::zoomsteps)
        for (bool first : {false, true})
            QTest::addRow("%d %%, %s", percent, first ? "zoomed, then opened" : "opened, then zoomed")
                << percent << first;
}

// Every window stands wholly inside the screen's available area at every step, whether the
// step came before the windows opened or while they were open, and the windows beside the editor
// take the zoom's font, the list of changes too.
void tst_zoom::everywindow() {
    QFETCH(int, percent);
    QFETCH(bool, zoomfirst);
    // The screens the windows are made for: 1024x768 and up, which ctest gives this test as well.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (screen.width() < 1024 || screen.height() < 768)
        QSKIP("a screen smaller than 1024x768");
    comparing w;
    w.openbytes(gamefile());
    w.retype(w.text(2), QStringLiteral("1234.5"));
    if (zoomfirst)
        editor::choosezoom(percent);
    w.trigger("menutable");
    w.trigger("menucheck");
    QVERIFY(w.compare(w.cars));
    infowindows::showabout();
    infowindows::showboattip();
    if (!zoomfirst)
        editor::choosezoom(percent);
    // Window-modal: opened last, as the user can change no step while it is open.
    w.trigger("menupreview");
    QCOMPARE(w.named<QWidget>(QStringLiteral("previewlist"))->font().pointSizeF(), 9.0 * percent / 100);

    const struct {
        const char* name;
        bool beside; // a window beside the editor, at the satellites' 9 points
    } windows[] = {{"gui", false},          {"tablewindow", true},   {"checkwindow", true},
                   {"comparewindow", true}, {"previewwindow", true}, {"About", false},
                   {"boattip", false}};
    for (const auto& [name, beside] : windows) {
        QWidget* window = toplevel(name);
        QVERIFY2(window, name);
        if (beside)
            QCOMPARE(window->font().pointSizeF(), 9.0 * percent / 100);
        const auto where = [&] {
            const QRect f = window->frameGeometry(), room = window->screen()->availableGeometry();
            return QStringLiteral("%1: %2,%3 %4x%5 in %6,%7 %8x%9")
                .arg(QLatin1String(name))
                .arg(f.x())
                .arg(f.y())
                .arg(f.width())
                .arg(f.height())
                .arg(room.x())
                .arg(room.y())
                .arg(room.width())
                .arg(room.height());
        };
        QTRY_VERIFY2(window->screen()->availableGeometry().contains(window->frameGeometry()),
                     qPrintable(where()));
    }
}

// A font the application's style sheet sets for every widget, as -stylesheet gives it, sets the
// step the window starts at as the desktop's font does, and gives way to the zoom's fonts: the
// captions fit at every step.
void tst_zoom::stylesheetfont() {
    // As the option gives it: the name of a file that Qt reads.
    QTemporaryDir dir;
    QFile sheet(dir.filePath(QStringLiteral("large.qss")));
    QVERIFY(sheet.open(QIODevice::WriteOnly) && sheet.write("* { font-size: 16pt; }\n") > 0);
    sheet.close();
    qApp->setStyleSheet(QStringLiteral("file:///") + sheet.fileName());
    const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    editorwindow w;
    w.openbytes(lines({vehicle("ADMIRAL")}));
    QCOMPARE(toolkit::zoompercent(), 175);
    for (int percent : editor::zoomsteps) {
        editor::choosezoom(percent);
        QCOMPARE(w.text(2)->font().pointSizeF(), 8.25 * percent / 100);
        for (QWidget* window : {static_cast<QWidget*>(w.window.get()), infowindows::showabout()}) {
            const QStringList found = misfits(window);
            QVERIFY2(found.isEmpty(),
                     qPrintable(QStringLiteral("%1 %: ").arg(percent) + found.join(QStringLiteral(", "))));
        }
    }
}

// The keys step through the zoom, which the next start keeps; Ctrl+0 goes back to 100 %.
void tst_zoom::kept() {
    {
        editorwindow w;
        w.activate();
        w.text(2)->setFocus();
        QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_Plus));
        QCOMPARE(toolkit::zoompercent(), 175);
        QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_Plus));
        QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_Plus));
        QCOMPARE(toolkit::zoompercent(), 200);
        QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_Minus));
        QCOMPARE(toolkit::zoompercent(), 175);
    }
    toolkit::setzoompercent(100);
    {
        editorwindow w;
        QCOMPARE(toolkit::zoompercent(), 175);
        w.activate();
        w.text(2)->setFocus();
        QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_0));
        QCOMPARE(toolkit::zoompercent(), 100);
        QCOMPARE(w.named<QWidget>(QStringLiteral("client"))->size(), QSize(562, 513));
    }
}

// The desktop: qt6ct with a 14-point font, set before the application exists.
int main(int argc, char* argv[]) {
    QTemporaryDir home;
    desktop = &home;
    QDir(home.path()).mkpath(QStringLiteral("qt6ct"));
    QFile conf(home.filePath(QStringLiteral("qt6ct/qt6ct.conf")));
    if (!conf.open(QIODevice::WriteOnly))
        return 1;
    conf.write("[Fonts]\ngeneral=\"DejaVu Sans,14,-1,5,400,0,0,0,0,0,0,0,0,0,0,1\"\n"
               "fixed=\"DejaVu Sans Mono,14,-1,5,400,0,0,0,0,0,0,0,0,0,0,1\"\n");
    conf.close();
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORMTHEME", "qt6ct");
    QApplication app(argc, argv);
    tst_zoom test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zoom.moc"
