// The real program's start from a shell: Qt's own options pass to Qt, a wrong command line is
// answered without a display, and a missing display is reported instead of aborting.
#include "editor/words/messages.h"
#include "tests/support/program.h"

#include <QTemporaryDir>
#include <QTest>

class tst_startup : public QObject {
    Q_OBJECT

private slots:
    void withoutdisplay_data();
    void withoutdisplay();
};

void tst_startup::withoutdisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("said"); // on stderr
    const QString unknown = QStringLiteral("Unbekannte Option: ");
    const QString nodisplay = editor::nodisplaymessage();
    QTest::newRow("-x.cfg") << QStringList{QStringLiteral("-x.cfg")} << 2
                            << unknown + QStringLiteral("x.cfg");
    QTest::newRow("--fast beside Qt's options")
        << QStringList{QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("--fast")} << 2
        << unknown + QStringLiteral("fast\n");
    QTest::newRow("two files beside -reverse")
        << QStringList{QStringLiteral("-reverse"), QStringLiteral("a.cfg"), QStringLiteral("b.cfg")} << 2
        << QStringLiteral("Es kann nur eine Datei geöffnet werden.");
    // Qt's options pass the command line: the program goes on to open its window.
    QTest::newRow("-reverse") << QStringList{QStringLiteral("-reverse")} << 1 << nodisplay;
    QTest::newRow("-stylesheet FILE")
        << QStringList{QStringLiteral("-stylesheet"), QStringLiteral("look.qss"), QStringLiteral("a.cfg")}
        << 1 << nodisplay;
    QTest::newRow("--style=, -geometry, -platformtheme")
        << QStringList{QStringLiteral("--style=fusion"), QStringLiteral("-geometry"),
                       QStringLiteral("800x600"), QStringLiteral("-platformtheme"), QStringLiteral("qt6ct")}
        << 1 << nodisplay;
    QTest::newRow("nothing") << QStringList() << 1 << nodisplay;
}

void tst_startup::withoutdisplay() {
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, said);
    const programrun r = runprogram(arguments, nodisplay());
    QCOMPARE(r.code, code);
    QVERIFY2(QString::fromLocal8Bit(r.err).contains(said), r.err.constData());
    QVERIFY(r.out.isEmpty());
}

QTEST_GUILESS_MAIN(tst_startup)
#include "tst_startup.moc"
