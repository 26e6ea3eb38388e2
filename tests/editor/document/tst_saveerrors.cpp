// The look before a Save: the errors it finds in the lines the Save writes are kept as the stored
// lines' errors once the Save is done, and they are what a fresh look at the stored lines finds.
#include "editor/document/document.h"
#include "tests/support/vehiclelines.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <random>

namespace {

// Rule and line of each finding, to compare.
QList<std::pair<int, int>> places(const std::vector<handling::finding>& found) {
    QList<std::pair<int, int>> all;
    for (const handling::finding& f : found)
        all << std::make_pair(f.line, static_cast<int>(f.rule));
    return all;
}

} // namespace

class tst_saveerrors : public QObject {
    Q_OBJECT
private slots:
    void randomedits();
};

void tst_saveerrors::randomedits() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("handling.cfg"));
    // A line too long already, namesakes, the end and a vehicle behind it.
    const QByteArray bytes = cfglines({goodcar("ADMIRAL"), goodcar("KESTREL", {{14, QByteArray(180, '1')}}),
                                       goodcar("ADMIRAL"), goodcar("BIKE"), endline, goodcar("LATE")});
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    editor::document doc;
    QVERIFY(doc.open(path).ok);
    const std::string pool[] = {"1650.0", "1.5", std::string(120, '2'), std::string(190, '3'), "7", "22.0"};
    std::mt19937 random(28);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 150; ++round) {
        const int action = pick(10);
        if (action < 5) {
            doc.setcell(1 + pick(doc.carcount()), 2 + pick(32), pool[pick(6)]);
        } else if (action < 7) {
            doc.undostack()->undo();
        } else if (action < 8) {
            doc.undostack()->redo();
        } else {
            // The question before it looks, or the Save goes without it; one the writer refuses
            // changes nothing.
            if (action == 8)
                doc.saveerrors();
            doc.save(path);
        }
        const auto stored =
            handling::checkfile(doc.table(), handling::checkbasis::stored, handling::checkscope::errors);
        QCOMPARE(places(doc.storederrors()), places(stored));
        const auto saved =
            handling::checkfile(doc.table(), handling::checkbasis::saved, handling::checkscope::errors);
        QCOMPARE(places(doc.saveerrors()), places(saved));
    }
}

QTEST_GUILESS_MAIN(tst_saveerrors)
#include "tst_saveerrors.moc"
