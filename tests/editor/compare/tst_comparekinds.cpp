// The comparison of the bike, boat and aircraft values through the real window: a value that
// differs and a line one file has alone, each taken over by itself, undone, and saved as only
// those bytes.
#include "compare/comparefixture.h"

namespace {

const std::string vehicles = lines({tabbed(values("PCJ600")), tabbed(values("RIO")), tabbed(values("DODO"))});
const std::string boat = "%\tRIO\t0.6  2.0 0.3 1.5 6.0 0.7 0.5 0.05 0.6 2.0 0.9 0.8 0.9 5.0";
const std::string bike = "!   PCJ600  0.1 1.0 -0.1 1.5 45.0 45.0 0.5 0.7 0.1 0.0 35.0 -30.0 0.3 0.5 0.6";
const std::string aircraft = "$ DODO 0.6 0.8 -0.01 -0.001 -0.1 0.005 0.003 0.004 0.002 0.1 0.5 0.01 0.9 "
                             "0.8 0.7 0.2 0.2 0.2";

std::string replaced(std::string line, const std::string& from, const std::string& to) {
    return line.replace(line.find(from), from.size(), to);
}

} // namespace

class tst_comparekinds : public QObject {
    Q_OBJECT
private slots:
    void onebyone();
};

void tst_comparekinds::onebyone() {
    comparing w;
    const std::string mine = vehicles + lines({boat, bike, "; Ende"});
    const QString here = w.write(QStringLiteral("here.cfg"), mine);
    const QString there =
        w.write(QStringLiteral("there.cfg"),
                vehicles + lines({replaced(boat, "2.0 0.3", "2.5 0.3"),
                                  replaced(bike, "45.0 45.0", "50.0 45.0"), aircraft, "; Ende"}));
    w.open(here);
    editor::comparewindow* c = w.compare(there);
    QCOMPARE(w.rows(c), QStringList({
                            QStringLiteral("PCJ600|Motorrad: Größte Neigung|45.0|50.0"),
                            QStringLiteral("RIO|Boot: Schub Z|2.0|2.5"),
                            QStringLiteral("DODO|Flugzeug|fehlt|vorhanden"),
                        }));
    QCOMPARE(c->findChild<QLabel*>(QStringLiteral("comparestatus"))->text(),
             QStringLiteral("2 Felder verschieden, 1 Fahrzeug nur dort."));

    w.click(c, QStringLiteral("RIO|Boot"));
    w.press(c, "comparetake");
    QCOMPARE(w.undotext(), QStringLiteral("Übernehmen: 1 Wert aus there.cfg"));
    QCOMPARE(w.rows(c).size(), 2);
    w.click(c, QStringLiteral("DODO|Flugzeug"));
    w.press(c, "compareadd");
    QCOMPARE(w.undotext(), QStringLiteral("Hinzufügen: DODO aus there.cfg"));
    QCOMPARE(w.rows(c), QStringList{QStringLiteral("PCJ600|Motorrad: Größte Neigung|45.0|50.0")});
    // The added line stands behind the file's last line of its kind would; here it has none.
    // DODO has no aircraft slot: a Save adds that error to the file, and asks first.
    w.questions.answer(0);
    w.trigger("menusave");
    QCOMPARE(w.questions.asked().size(), 1);
    QVERIFY(w.questions.asked().front().contains(QStringLiteral("Zeile 7")));
    QCOMPARE(w.read(here), QByteArray::fromStdString(vehicles + lines({replaced(boat, "2.0 0.3", "2.5 0.3"),
                                                                       bike, "; Ende", aircraft})));

    w.click(c, QStringLiteral("PCJ600|Motorrad"));
    w.press(c, "comparetake");
    QCOMPARE(w.rows(c), QStringList());
    // Undo, one step each, brings the three rows back and Save the file as it was.
    for (int k = 0; k < 3; ++k)
        w.trigger("menuundo");
    QTRY_COMPARE(w.rows(c).size(), 3);
    w.trigger("menusave");
    QCOMPARE(w.read(here), QByteArray::fromStdString(mine));
}

QTEST_MAIN(tst_comparekinds)
#include "tst_comparekinds.moc"
