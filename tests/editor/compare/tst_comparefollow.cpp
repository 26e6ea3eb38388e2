// The comparison list following the user's edits value by value: after typing, undo, redo and a
// take of one row it lists exactly what a whole comparison lists, with and without a base; keys
// typed faster than it follows are listed before a button acts.
#include "compare/comparefixture.h"

#include <QLabel>

#include <random>

class tst_comparefollow : public QObject {
    Q_OBJECT
private slots:
    void randomactions_data();
    void randomactions();
    void takeaftertyping();
};

void tst_comparefollow::randomactions_data() {
    QTest::addColumn<bool>("withbase");
    QTest::newRow("two files") << false;
    QTest::newRow("over a base") << true;
}

void tst_comparefollow::randomactions() {
    QFETCH(bool, withbase);
    comparing w;
    w.open(w.cars);
    editor::comparewindow* c = w.compare(w.bikes);
    if (withbase) {
        w.dialogs.answer(w.base);
        w.press(c, "comparebase");
    }
    auto* status = c->findChild<QLabel*>(QStringLiteral("comparestatus"));
    // The values the three files hold in these columns, so that fields come to differ, to agree
    // and to change state; and one none of them has.
    const int columns[] = {2, 3, 14, 15};
    const QString pool[] = {QStringLiteral("01650.0"), QStringLiteral("01700.0"), QStringLiteral("01800.0"),
                            QStringLiteral("2.2"),     QStringLiteral("165.0"),   QStringLiteral("190.0"),
                            QStringLiteral("22.0"),    QStringLiteral("24.5"),    QStringLiteral("7.5")};
    std::mt19937 random(withbase ? 28 : 82);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 150; ++round) {
        const int action = pick(6);
        QString did;
        if (action < 3) {
            const int row = 1 + pick(w.data.carcount()), column = columns[pick(4)];
            const QString value = pool[pick(9)];
            w.window->showcar(row);
            w.retype(w.text(column), value);
            did = QStringLiteral("typed %1 into row %2, column %3").arg(value).arg(row).arg(column);
        } else if (action < 5) {
            w.trigger(action == 3 ? "menuundo" : "menuredo");
            did = action == 3 ? QStringLiteral("undo") : QStringLiteral("redo");
        } else if (const int count = c->list()->model()->rowCount(); count > 0) {
            const int k = pick(count);
            c->list()->selectionModel()->select(c->list()->model()->index(k, 0),
                                                QItemSelectionModel::ClearAndSelect |
                                                    QItemSelectionModel::Rows);
            auto* take = c->findChild<QPushButton*>(QStringLiteral("comparetake"));
            if (take->isEnabled())
                QTest::mouseClick(take, Qt::LeftButton);
            did = QStringLiteral("took entry %1").arg(k);
        }
        QTRY_VERIFY(!c->behind());
        const QStringList followed = w.rows(c);
        const QString said = status->text();
        const bool all = c->findChild<QPushButton*>(QStringLiteral("comparetakeall"))->isEnabled();
        const bool changes = c->findChild<QPushButton*>(QStringLiteral("comparechanges"))->isEnabled();
        c->refresh();
        QVERIFY2(w.rows(c) == followed, qPrintable(did));
        QCOMPARE(status->text(), said);
        QCOMPARE(c->findChild<QPushButton*>(QStringLiteral("comparetakeall"))->isEnabled(), all);
        QCOMPARE(c->findChild<QPushButton*>(QStringLiteral("comparechanges"))->isEnabled(), changes);
    }
}

// Keys typed faster than the list follows are listed before a button acts on the list: "Alle
// übernehmen" right after typing takes the fields just typed as well.
void tst_comparefollow::takeaftertyping() {
    comparing w;
    w.open(w.cars);
    editor::comparewindow* c = w.compare(w.bikes);
    QTRY_VERIFY(!c->behind());
    w.window->showcar(1);
    w.retype(w.text(14), QStringLiteral("7.5"));
    w.retype(w.text(15), QStringLiteral("7.5"));
    w.press(c, "comparetakeall");
    QTRY_VERIFY(!c->behind());
    QVERIFY(w.cell(1, 14) != QStringLiteral("7.5"));
    QVERIFY(w.cell(1, 15) != QStringLiteral("7.5"));
}

QTEST_MAIN(tst_comparefollow)
#include "tst_comparefollow.moc"
