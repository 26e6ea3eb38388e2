/*
 * Checks the two information windows, About and the watercraft tip: their texts, icon, geometry,
 * focus and the ways they close. A test opens a window through its show function, finds the labels
 * and buttons inside by object name and acts on them with simulated input. Since a show function
 * hands back a window that is still open, cleanup closes and destroys what each test leaves, or
 * the next would start with altered texts. Tests on closing hold the window in a QPointer, which
 * turns null once the window is really gone. One test runs the application's event loop to see how
 * the program ends.
 */
#include "infowindows/infowindows.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#ifdef QUORVEL_HAVE_XCB
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#endif

#include <functional>

using showfunction = QWidget* (*)();
// Lets a pointer to a show function be a column of a test table, so one test body serves both
// windows. It has to stand outside any namespace and before the first use of the type there.
Q_DECLARE_METATYPE(showfunction)

namespace {

// Counts visible windows only: one that is closed but not yet deleted is still among the top-level
// widgets and would be counted twice with its successor.
int toplevelcount(const QString& name) {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += w->objectName() == name && w->isVisible();
    return n;
}

// A missing label gives a text that names it, so the comparison in the test fails with a readable
// message instead of a crash on a null pointer.
QString text(QWidget* window, const QString& name) {
    auto* label = window->findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<%1 fehlt>").arg(name);
}

#ifdef QUORVEL_HAVE_XCB
// The atoms in the window's _NET_WM_STATE, by name.
QStringList netwmstate(QWidget* w) {
    // There is an X11 interface only when the application runs on the xcb platform, so the caller
    // must check the platform name first.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11->connection();
    auto atom = [c](const char* name) {
        // The 0 asks the server to create the atom if it does not exist yet, so a name nobody has
        // used still gets a valid number. The reply is allocated by xcb and must be freed here.
        auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        xcb_atom_t a = r->atom;
        std::free(r);
        return a;
    };
    QStringList names;
    // Asks for up to 64 units of 4 bytes, that is 64 atoms, from the start of the property, and
    // leaves the property in place.
    auto* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(w->winId()), atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64),
        nullptr);
    if (!reply)
        return names;
    auto* atoms = static_cast<xcb_atom_t*>(xcb_get_property_value(reply));
    // The length is in bytes and an atom takes 4, so a value of 12 bytes holds three atoms.
    for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i) {
        auto* n = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atoms[i]), nullptr);
        // The name in the reply has no closing null, so its length must be passed along. It lies
        // inside the reply, which is why the text is copied before the free.
        names << QString::fromLatin1(xcb_get_atom_name_name(n), xcb_get_atom_name_name_length(n));
        std::free(n);
    }
    std::free(reply);
    return names;
}
#endif

} // namespace

// Qt Test runs the private slots as tests, repeating those with a matching _data slot for each
// row. The class keeps no members; what could carry over from one test to the next is an open
// window, which cleanup removes.
class tst_infowindows : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test and each data row, also after a failed one.
    void cleanup() {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        // Closing only schedules the deletion, and plain event processing outside an event loop
        // may not carry it out. Sending these events by hand destroys the windows now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void abouttexts() {
        QWidget* w = infowindows::showabout();
        QCOMPARE(w->objectName(), QStringLiteral("About"));
        QCOMPARE(w->windowTitle(), QString::fromUtf8("Über Quorvel"));
        QCOMPARE(text(w, QStringLiteral("lblTitle")), QStringLiteral("Quorvel"));
        QCOMPARE(text(w, QStringLiteral("lblVersion")), QStringLiteral("Version 1.0"));
        QCOMPARE(
            text(w, QStringLiteral("lblDisclaimer")),
            QString::fromUtf8("Ich bin nicht für Schäden verantwortlich, die durch falsche Anwendung dieses "
                              "Programmes entstehen könnten. Also vor dem Gebrauch dieses Programmes eine "
                              "Sicherung der handling.cfg anlegen."));
        const QString comments = text(w, QStringLiteral("Label1"));
        // Label1 must have been filled in: neither empty nor still showing the word "Kommentare".
        QVERIFY(!comments.isEmpty() && comments != QLatin1String("Kommentare"));
        QVERIFY2(!comments.contains(QLatin1Char('\n')), qPrintable(comments));
        QVERIFY2(!comments.contains(QLatin1String("example")), qPrintable(comments));
        QCOMPARE(w->findChild<QPushButton*>(QStringLiteral("cmdOK"))->text(), QStringLiteral("OK"));
        // The parentheses are part of the object name, so the two lines are looked up one by one.
        QVERIFY(w->findChild<QWidget*>(QStringLiteral("Line1(0)")));
        QVERIFY(w->findChild<QWidget*>(QStringLiteral("Line1(1)")));
    }

    void programicon() {
        const QIcon icon = infowindows::programicon();
        const QImage resource(QStringLiteral(":/quorvel/quorvel.png"));
        QCOMPARE(resource.size(), QSize(32, 32));
        QCOMPARE(resource.format(), QImage::Format_Indexed8);
        QVERIFY(resource.colorCount() <= 256);

        // Every size the desktop gets, so that no scale draws a blown-up small picture.
        QCOMPARE(icon.availableSizes(), (QList<QSize>{{32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
        QWidget* about = infowindows::showabout();
        QWidget* tip = infowindows::showboattip();
        QCOMPARE(about->windowIcon().availableSizes(), icon.availableSizes());
        QCOMPARE(tip->windowIcon().availableSizes(), icon.availableSizes());
        // The editor window gets it once painted, with every size.
        QWidget window;
        infowindows::setwindowicon(&window);
        // Directly after setwindowicon the window has no icon yet. This shows that the icon is put
        // off until the window is painted, which QTRY_COMPARE below waits for while it processes
        // events.
        QVERIFY(window.windowIcon().availableSizes().isEmpty());
        window.show();
        QTRY_COMPARE(window.windowIcon().availableSizes(), icon.availableSizes());
        auto* picture = about->findChild<QLabel*>(QStringLiteral("picIcon"));
        QVERIFY(picture);
        const qreal scale = picture->devicePixelRatioF();
        QCOMPARE(picture->pixmap().devicePixelRatio(), scale);
        // Pixels can be compared with the 32-pixel resource only when nothing is scaled. Both
        // sides are brought to one format first, because the resource is indexed and images of
        // different formats do not compare equal.
        if (scale == 1)
            QCOMPARE(picture->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     resource.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }

    // Run with QT_SCALE_FACTOR=2 by ctest: the picture has 64 pixels of its own, drawn from the
    // 64-pixel icon, in the box of 32.
    void sharpatscale2() {
        QWidget* about = infowindows::showabout();
        auto* picture = about->findChild<QLabel*>(QStringLiteral("picIcon"));
        const qreal scale = picture->devicePixelRatioF();
        if (scale < 2)
            QSKIP("the screen is not scaled; ctest runs this once more at scale 2");
        // At scale 2 the pixmap is 64 by 64 real pixels but counts as 32 by 32 in layout units. A
        // small picture blown up would pass both size checks; only the pixel comparison below
        // tells it from the 64-pixel icon.
        const QPixmap shown = picture->pixmap();
        QCOMPARE(shown.size(), QSize(32, 32) * scale);
        QCOMPARE(shown.deviceIndependentSize(), QSizeF(32, 32));
        QImage sharp = QImage(QStringLiteral(":/quorvel/quorvel-64.png"))
                           .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        sharp.setDevicePixelRatio(scale);
        // Other scales above 2 get the size checks alone, as the 64-pixel image fits scale 2
        // exactly.
        if (scale == 2)
            QCOMPARE(shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), sharp);
        // Widget sizes are in layout units, so the box does not grow with the scale.
        QCOMPARE(picture->size(), QSize(36, 36));
    }

    void boattiplabels() {
        QWidget* w = infowindows::showboattip();
        QCOMPARE(w->objectName(), QStringLiteral("boattip"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Quorvel"));
        // The position in this list is the number in the label's name, so the order must not be
        // changed. Some captions occur more than once, "Neigung" at 1, 8 and 13, which is why
        // labels are found by name and not by text.
        const char* captions[22] = {
            "Bei Wasserfahrzeugen haben folgende Werte eine andere Bedeutung:",
            "Neigung",
            "Traktion:",
            "Querneigungskraft",
            "Multiplikator",
            "Ruderkraft",
            "Verlust",
            "Lenkabfall je Tempo",
            "Neigung",
            "Bremsen:",
            "Wellenstoß-Grenze",
            "Tempo-Verlust",
            "Wellenbremsung vorn",
            "Neigung",
            "Aufhängung:",
            "Wasserwiderstand je Volumen",
            "Kraft-Ebene",
            "Wasserdämpfung",
            "Dämpfung",
            "Seitenrutschen",
            "unteres Limit",
            "Handbremswiderstand",
        };
        // The loop proves that the 22 expected labels are there; this count proves there are no
        // others.
        QCOMPARE(w->findChildren<QLabel*>().size(), 22);
        for (int i = 0; i < 22; ++i) {
            auto* label = w->findChild<QLabel*>(QStringLiteral("Label1(%1)").arg(i));
            QVERIFY2(label, qPrintable(QStringLiteral("Label1(%1)").arg(i)));
            QCOMPARE(label->text(), QString::fromUtf8(captions[i]));
            // Only the three group headings are underlined: 14 for suspension, 9 for brakes and 2
            // for traction.
            QCOMPARE(label->font().underline(), i == 14 || i == 9 || i == 2);
            QVERIFY(label->alignment() & Qt::AlignLeft);
        }
        // The groups read top to bottom: heading, then its rows.
        auto top = [w](int i) { return w->findChild<QLabel*>(QStringLiteral("Label1(%1)").arg(i))->y(); };
        QVERIFY(top(0) < top(14) && top(14) < top(16) && top(21) < top(9) && top(12) < top(2) &&
                top(2) < top(7));
    }

    // Every text shows whole in the part of its box that lies inside the window.
    void textsfit_data() {
        QTest::addColumn<showfunction>("show");
        QTest::newRow("About") << showfunction(infowindows::showabout);
        QTest::newRow("boattip") << showfunction(infowindows::showboattip);
    }
    void textsfit() {
        QFETCH(showfunction, show);
        QWidget* w = show();
        for (QLabel* label : w->findChildren<QLabel*>()) {
            // A label without text, such as one that holds a picture, has nothing to fit.
            if (label->text().isEmpty())
                continue;
            // A label may reach past the right edge, where its text is cut off. One that is 120
            // wide at x 200 in a window of 295 has 95 left, and the text must fit the label's
            // height at that width.
            const int visible = qMin(label->width(), w->width() - label->x());
            QVERIFY2(label->heightForWidth(visible) <= label->height(),
                     qPrintable(label->objectName() + QStringLiteral(": ") + label->text()));
        }
    }

    void frames() {
        QWidget* about = infowindows::showabout();
        QCOMPARE(about->windowType(), Qt::Dialog);
        QVERIFY(!(about->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // The same minimum and maximum make the size fixed.
        QCOMPARE(about->minimumSize(), QSize(382, 201));
        QCOMPARE(about->maximumSize(), QSize(382, 201));
        QVERIFY(!about->testAttribute(Qt::WA_QuitOnClose));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Measured from the screen's corner, since the primary screen need not start at 0,0 in a
        // setup with several screens.
        QCOMPARE(about->geometry().topLeft(), screen.topLeft() + QPoint(156, 129));

        QWidget* tip = infowindows::showboattip();
        QCOMPARE(tip->windowType(), Qt::Window);
        QVERIFY(tip->windowFlags() & Qt::WindowMinMaxButtonsHint);
        QCOMPARE(tip->size(), QSize(295, 284));
        // The tip is centred in the available area, without panels, while About above is placed by
        // the full screen. Up to 2 pixels of offset in all are allowed, for example 1 each way, as
        // centres are rounded to whole pixels.
        const QPoint off =
            tip->geometry().center() - QGuiApplication::primaryScreen()->availableGeometry().center();
        QVERIFY2(off.manhattanLength() <= 2, qPrintable(QStringLiteral("%1,%2").arg(off.x()).arg(off.y())));
        QHash<QString, QRect> before;
        // Positions are noted before resizing: the labels must stay put in a larger window and in
        // one too small to show them, and the window must accept both sizes.
        for (QLabel* label : tip->findChildren<QLabel*>())
            before[label->objectName()] = label->geometry();
        tip->resize(600, 500);
        QCOMPARE(tip->size(), QSize(600, 500));
        tip->resize(120, 90);
        QCOMPARE(tip->size(), QSize(120, 90));
        for (QLabel* label : tip->findChildren<QLabel*>())
            QCOMPARE(label->geometry(), before[label->objectName()]);
    }

    // A second call brings the open window forward without building or loading it again;
    // after closing, the next call builds a fresh window.
    void singleinstance_data() {
        QTest::addColumn<showfunction>("show");
        QTest::addColumn<QString>("label");
        QTest::newRow("About") << showfunction(infowindows::showabout) << "lblTitle";
        QTest::newRow("boattip") << showfunction(infowindows::showboattip) << "Label1(0)";
    }
    void singleinstance() {
        QFETCH(showfunction, show);
        QFETCH(QString, label);
        QPointer<QWidget> first = show();
        const QString title = first->windowTitle();
        const QString caption = text(first, label);
        // Title and label are changed by hand to mark this window. If the second call loaded the
        // texts again, "x" and "y" would be overwritten, which comparing pointers alone would not
        // reveal.
        first->setWindowTitle(QStringLiteral("x"));
        first->findChild<QLabel*>(label)->setText(QStringLiteral("y"));
        first->setWindowState(Qt::WindowMinimized);

        // Another window takes the focus first. Otherwise the check that the second call activates
        // the info window could pass without it doing anything.
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &other);

        QCOMPARE(show(), first.data());
        QCOMPARE(toplevelcount(first->objectName()), 1);
        QCOMPARE(first->windowTitle(), QStringLiteral("x"));
        QCOMPARE(text(first, label), QStringLiteral("y"));
        QVERIFY(!(first->windowState() & Qt::WindowMinimized));
        QTRY_COMPARE(QApplication::activeWindow(), first.data());

        first->close();
        // Waits until the closed window is deleted, so that the next call has no old one to
        // return. The original title and caption then show that it was built afresh.
        QTRY_VERIFY(first.isNull());
        QWidget* second = show();
        QCOMPARE(second->windowTitle(), title);
        QCOMPARE(text(second, label), caption);
    }

    // The key column also carries two values that are no key: 0 clicks the OK button and -1 closes
    // the window directly. The keypad's Enter comes with KeypadModifier, as a real key press
    // would.
    void aboutcloses_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("click OK") << 0 << Qt::KeyboardModifiers();
        QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
        QTest::newRow("Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
        QTest::newRow("Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers();
        QTest::newRow("close box") << -1 << Qt::KeyboardModifiers();
    }
    void aboutcloses() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QPointer<QWidget> about = infowindows::showabout();
        // Clicks and keys are sent only once the window is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(about));
        auto* ok = about->findChild<QPushButton*>(QStringLiteral("cmdOK"));
        if (key == 0)
            QTest::mouseClick(ok, Qt::LeftButton);
        else if (key == -1)
            about->close();
        else
            QTest::keyClick(about, Qt::Key(key), modifiers);
        QTRY_VERIFY(about.isNull());
    }

    // Keys the button does not take leave the window open.
    void aboutstaysopen() {
        QPointer<QWidget> about = infowindows::showabout();
        // Space alone would press a focused button; with Ctrl held it must not.
        QTest::keyClick(about, Qt::Key_Space, Qt::ControlModifier);
        QTest::keyClick(about, Qt::Key_A);
        QTest::keyClick(about, Qt::Key_Escape, Qt::ShiftModifier);
        // Carries out any deletion that one of the keys may have scheduled. The check below tests
        // the pointer first, so a window that is gone fails the test instead of crashing it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(about && about->isVisible());
    }

    // Closing the main window ends the program, and an open info window closes with it; the
    // info window alone keeps nothing running. Runs in the application's own event loop, where
    // quitting happens.
    void lifetime_data() { singleinstance_data(); }
    void lifetime() {
        QFETCH(showfunction, show);
        QVERIFY(QApplication::quitOnLastWindowClosed());
        // Created with new because closing deletes it; an object on the stack would be destroyed
        // twice.
        auto* main = new QWidget;
        main->setAttribute(Qt::WA_DeleteOnClose);
        infowindows::closewith(main);
        main->show();
        QPointer<QWidget> info = show();
        // Opens the other info window too, so both are up when the main window closes. The two
        // data rows differ in which one was opened first.
        QPointer<QWidget> other = info->objectName() == QLatin1String("About") ? infowindows::showboattip()
                                                                               : infowindows::showabout();
        QSignalSpy lastclosed(qApp, &QGuiApplication::lastWindowClosed);
        bool closedwithmain = false;
        // The close is queued because quitting takes effect only in a running event loop. The
        // check is queued after it and must stay second, or it would look at the windows before
        // the main window has closed.
        QTimer::singleShot(0, main, &QWidget::close);
        QTimer::singleShot(0, qApp, [&] {
            closedwithmain = (!info || !info->isVisible()) && (!other || !other->isVisible());
        });
        QTimer::singleShot(20000, qApp, [] { QCoreApplication::exit(2); }); // failsafe only
        // Returns 0 when closing the last window ended the program. If something kept it running,
        // the failsafe ends it after 20 seconds with 2 and this comparison fails.
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY2(closedwithmain, "an info window stayed open after the main window");
        // Closing three windows must still report the last one closed only once.
        QCOMPARE(lastclosed.size(), 1);
        QTRY_VERIFY(info.isNull() && other.isNull());
    }

    // Escape without a modifier closes the watercraft window.
    void boattipescape() {
        QPointer<QWidget> tip = infowindows::showboattip();
        QVERIFY(QTest::qWaitForWindowExposed(tip));
        // Shift and Escape come first, while the window is still there to prove that they leave it
        // open.
        QTest::keyClick(tip, Qt::Key_Escape, Qt::ShiftModifier);
        QVERIFY(tip->isVisible());
        QTest::keyClick(tip, Qt::Key_Escape);
        QTRY_VERIFY(tip.isNull());
    }

    void notaskbarbutton() {
#ifdef QUORVEL_HAVE_XCB
        // A program built with xcb can still run on another platform, where the native interface
        // used by netwmstate is absent.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("the task bar hint exists on X11 only");
        QWidget* about = infowindows::showabout();
        QWidget* tip = infowindows::showboattip();
        // The state is read from the X server, so About has to be on screen before its property is
        // looked at.
        QVERIFY(QTest::qWaitForWindowExposed(about));
        QVERIFY(netwmstate(about).contains(QLatin1String("_NET_WM_STATE_SKIP_TASKBAR")));
        QVERIFY(!netwmstate(tip).contains(QLatin1String("_NET_WM_STATE_SKIP_TASKBAR")));
#else
        QSKIP("built without xcb");
#endif
    }
};

// Widgets need a QApplication, which this main creates before the tests run.
QTEST_MAIN(tst_infowindows)
#include "tst_infowindows.moc"
