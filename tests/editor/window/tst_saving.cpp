// What Save, Save As and Spalten ausrichten write through the real window, on a file shaped like
// the game's: only what the user changed, every other byte as read.
#include "fixture.h"

#include "handling/rowline.h"

#include <QUndoStack>

using fixture::editorwindow;

class tst_saving : public QObject {
    Q_OBJECT

private slots:
    void onetoken();
    void aligncolumns();
};

namespace {

QString gamefile(editorwindow& w) {
    const QString path = w.dir.filePath(QStringLiteral("handling.cfg"));
    if (!QFile::copy(QStringLiteral(QUORVEL_TESTDATA "/gameshaped.cfg"), path) ||
        !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner))
        qFatal("cannot copy the game-shaped file");
    return path;
}

} // namespace

// A value typed and saved changes that token alone, Save As writes the same bytes, and undone
// and saved again the file is as read, byte for byte.
void tst_saving::onetoken() {
    editorwindow w;
    const QString path = gamefile(w);
    const QByteArray original = w.read(path);
    QVERIFY(!original.contains('\r'));
    w.open(path);
    w.choose(QStringLiteral("STINGER"));
    w.retype(w.text(14), QStringLiteral("190.0"));
    QByteArray expected = original;
    expected.replace(" 5 185.0 28.0 ", " 5 190.0 28.0 ");
    QVERIFY(expected != original);
    w.trigger("menusave");
    QCOMPARE(w.messages.take(), QStringList());
    QCOMPARE(w.read(path), expected);

    const QString copy = w.dir.filePath(QStringLiteral("copy.cfg"));
    w.dialogs.answer(copy);
    w.trigger("menusaveas");
    QCOMPARE(w.messages.take(), QStringList());
    QCOMPARE(w.read(copy), expected);

    w.trigger("menuundo");
    QCOMPARE(w.text(14)->text(), QStringLiteral("185.0"));
    QVERIFY(w.window->isWindowModified());
    w.trigger("menusave");
    QCOMPARE(w.read(copy), original);
    QCOMPARE(w.read(path), expected);
    QVERIFY(!w.window->isWindowModified());
}

// Spalten ausrichten puts every vehicle line into the fixed layout as one step, values and LF
// ends kept; undone, even across a Save, the file is as read.
void tst_saving::aligncolumns() {
    editorwindow w;
    const QString path = gamefile(w);
    const QByteArray original = w.read(path);
    w.open(path);
    w.trigger("menualign");
    QCOMPARE(w.named<QAction>(QStringLiteral("menuundo"))->text(),
             QStringLiteral("&Rückgängig: Spalten ausrichten"));
    QCOMPARE(w.window->undostack()->count(), 1);
    QVERIFY(w.window->isWindowModified());
    w.trigger("menusave");
    QCOMPARE(w.messages.take(), QStringList());
    const QByteArray aligned = w.read(path);
    QVERIFY(!aligned.contains('\r'));
    QCOMPARE(aligned.count('\n'), original.count('\n'));
    // Every vehicle line stands as the fixed layout writes it, with the values as read.
    handling::handlingdata before, after;
    QVERIFY(handling::loadbytes(before, original.toStdString()));
    QVERIFY(handling::loadbytes(after, aligned.toStdString()));
    QCOMPARE(after.carcount(), before.carcount());
    for (int row = 1; row <= before.carcount(); ++row) {
        QCOMPARE(after.cell(row, 0), std::string_view(handling::rebuiltline(before, row)));
        for (int column = 1; column <= handling::fieldcount; ++column)
            QCOMPARE(after.cell(row, column), before.cell(row, column));
    }
    QVERIFY(aligned.contains("\nADMIRAL         1650.0 2.2 "));
    // Nothing is left to align.
    w.trigger("menualign");
    QCOMPARE(w.window->undostack()->count(), 1);

    w.trigger("menuundo");
    QVERIFY(w.window->isWindowModified());
    w.trigger("menusave");
    QCOMPARE(w.read(path), original);
    w.trigger("menuredo");
    QVERIFY(w.window->isWindowModified());
    w.trigger("menuundo");
    QVERIFY(!w.window->isWindowModified());
}

QTEST_MAIN(tst_saving)
#include "tst_saving.moc"
