// The document's rows of bike, boat and aircraft lines: a value edited is one undo step named
// after the value and the vehicle, and a Save writes only its token anew; undone, the file again.

#include "editor/document/document.h"
#include "editor/document/kindfields.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

using namespace editor;
using handling::linekind;

namespace {

const QByteArray file =
    "ADMIRAL 1650.0 2.2 5.0 1.4 0.0 0.1 -0.2 75 0.70 0.82 0.52 5 165.0 22.0 R P 8.0 0.55 1 "
    "32.0 1.3 0.10 0.30 0.55 26000 0.28 -0.16 0.5 0.0 0 1 1\r\n"
    "%\tRIO\t0.6 2.0\r\n"
    "! PCJ600 0.1 1.0 -0.1 1.5 45.0\r\n";

QByteArray content(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class tst_kindrows : public QObject {
    Q_OBJECT
private slots:
    void editundosave();
};

void tst_kindrows::editundosave() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("handling.cfg"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    document doc;
    QVERIFY(doc.open(path).ok);
    QCOMPARE(doc.kindcount(linekind::boat), 1);
    QCOMPARE(doc.kindcount(linekind::aircraft), 0);
    const int maxlean = kindcolumn(linekind::bike, 5);
    QCOMPARE(doc.cell(1, kindcolumn(linekind::bike, 0)), std::string_view("PCJ600"));
    QCOMPARE(doc.cell(1, maxlean), std::string_view("45.0"));
    // A value the short line lacks: empty, and appended when typed.
    const int lacking = kindcolumn(linekind::boat, 3);
    QCOMPARE(doc.cell(1, lacking), std::string_view());

    // A value two past the short line's last would shift the tokens between: no step.
    doc.setcell(1, kindcolumn(linekind::boat, 4), "1.0");
    QCOMPARE(doc.undostack()->count(), 0);
    QVERIFY(!doc.ismodified());
    doc.setcell(1, maxlean, "50");
    QCOMPARE(doc.undostack()->text(0), QStringLiteral("Größte Neigung von PCJ600"));
    doc.setcell(1, lacking, "0.3");
    QVERIFY(doc.ismodified());
    QVERIFY(doc.save(path).ok());
    QByteArray edited = file;
    edited.replace("1.5 45.0", "1.5 50").replace("0.6 2.0", "0.6 2.0 0.3");
    QCOMPARE(content(path), edited);

    doc.undostack()->undo();
    doc.undostack()->undo();
    QCOMPARE(doc.cell(1, maxlean), std::string_view("45.0"));
    QVERIFY(doc.ismodified());
    QVERIFY(doc.save(path).ok());
    QCOMPARE(content(path), file);
}

QTEST_GUILESS_MAIN(tst_kindrows)
#include "tst_kindrows.moc"
