// The recovery copy written off the window's thread: whatever the edits (cells, vehicles added,
// lines aligned, undone and redone) and however the writes overlap them, the copy on disk is what a Save of
// the document would write; also when the file changed on disk before the writer read it.
#include "editor/document/document.h"
#include "editor/document/kindfields.h"
#include "editor/recovery/keeper.h"
#include "handling/recovery.h"
#include "handling/save.h"
#include "tests/support/reference.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

namespace {

std::string copyof(const QString& path) {
    handling::recoverycopy copy;
    return handling::readrecovery(handling::recoveryfile(path), copy).ok ? std::string(copy.bytes())
                                                                         : std::string("(no copy)");
}

} // namespace

class tst_copywriter : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString path;

private slots:
    void init();
    void followsedits_data();
    void followsedits();
    void changedondisk();
    void changedondiskatend();
    void kindlines();
};

void tst_copywriter::init() {
    qputenv("XDG_STATE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("state"))));
    path = dir.filePath(QStringLiteral("handling.cfg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(generatedfile(2000));
}

void tst_copywriter::followsedits_data() {
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : {1u, 2u, 3u, 4u})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

void tst_copywriter::followsedits() {
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    editor::document doc;
    editor::keeper copies(doc);
    QVERIFY(doc.open(path).ok);
    for (int step = 0; step < 300; ++step) {
        const int row = 1 + int(random.bounded(doc.carcount()));
        switch (random.bounded(6)) {
        case 0:
            doc.addcar("ADDED" + std::to_string(step) +
                           " 1500.0 2.2 5.0 1.4 0.0 0.1 -0.2 75 0.70 0.82 0.52 5 "
                           "165.0 22.0 R P 8.0 0.55 0 32.0 1.3 0.10 0.30 0.55 26000 0.28 -0.16 0.5 0.0 0 1 1",
                       QStringLiteral("Hinzufügen"));
            break;
        case 1:
            doc.undo();
            break;
        case 2:
            doc.redo();
            break;
        default:
            doc.setcell(row, 2 + int(random.bounded(20)), std::to_string(random.bounded(9000)) + ".5");
        }
        // Every line put anew once, as Spalten ausrichten does.
        if (step == 150)
            doc.aligncolumns(QStringLiteral("Spalten ausrichten"));
        // Writes asked for while others still run.
        if (random.bounded(10) == 0)
            copies.keepnow();
    }
    if (!doc.ismodified())
        doc.setcell(1, 2, "4321.0");
    copies.keepnow();
    QVERIFY(copies.settle(10000));
    QCOMPARE(copyof(path), handling::savedbytes(doc.table()));
    // Saved: the copy goes, and the next one starts from the saved file.
    QVERIFY(doc.save(path).ok());
    QTRY_COMPARE(copyof(path), std::string("(no copy)"));
    doc.setcell(2, 3, "7.25");
    copies.keepnow();
    QVERIFY(copies.settle(10000));
    QCOMPARE(copyof(path), handling::savedbytes(doc.table()));
}

// A bike, boat or aircraft value edited and a line of one added go into the copy as a Save
// would write them.
void tst_copywriter::kindlines() {
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(generatedfile(50) + "%\tRIO\t0.6  2.0\r\n! PCJ600 0.1 1.0\r\n; end\r\n");
    }
    editor::document doc;
    editor::keeper copies(doc);
    QVERIFY(doc.open(path).ok);
    doc.setcell(doc.kindcount(handling::linekind::boat), editor::kindcolumn(handling::linekind::boat, 2),
                "2.5");
    QVERIFY(doc.addkindline("$ DODO 0.6 0.8", QStringLiteral("Hinzufügen")));
    doc.setcell(doc.kindcount(handling::linekind::bike), editor::kindcolumn(handling::linekind::bike, 1),
                "0.25");
    copies.keepnow();
    QVERIFY(copies.settle(10000));
    QCOMPARE(copyof(path), handling::savedbytes(doc.table()));
    QCOMPARE(
        doc.cell(doc.kindcount(handling::linekind::boat), editor::kindcolumn(handling::linekind::boat, 0)),
        std::string_view("RIO"));
    QVERIFY(copyof(path).find("RIO\t0.6  2.5\r\n") != std::string::npos);
    QVERIFY(copyof(path).find("\r\n$ DODO 0.6 0.8\r\n") != std::string::npos);
}

void tst_copywriter::changedondisk() {
    editor::document doc;
    editor::keeper copies(doc);
    QVERIFY(doc.open(path).ok);
    doc.setcell(1, 2, "1234.0");
    QTest::qWait(20);
    {
        // Another program writes the file before the writer reads it: the writer gets the table.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(generatedfile(50));
    }
    copies.keepnow();
    QTRY_COMPARE(copyof(path), handling::savedbytes(doc.table()));
}

// The same at the end on a signal, where the program ends as soon as the writer is done and
// no answer of the writer's reaches the window: the copy still holds the edits.
void tst_copywriter::changedondiskatend() {
    QFile::remove(handling::recoveryfile(path));
    editor::document doc;
    editor::keeper copies(doc);
    QVERIFY(doc.open(path).ok);
    doc.setcell(1, 2, "2345.0");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(generatedfile(50));
    }
    editor::keeper::keepall(true);
    QVERIFY(copies.settle(10000));
    QCOMPARE(copyof(path), handling::savedbytes(doc.table()));
}

QTEST_GUILESS_MAIN(tst_copywriter)
#include "tst_copywriter.moc"
