// Comparing the open file with two mods of the game's file and taking their values over,
// through the real comparison window: its list, its buttons, undo and redo, Save.
#include "compare/comparefixture.h"

class tst_compare : public QObject {
    Q_OBJECT

private slots:
    void list();
    void takeone();
    void takeallandsave();
    void addvehicle();
    void otherwindowsfollow();
};

void tst_compare::list() {
    comparing w;
    w.open(w.base);
    editor::comparewindow* c = w.compare(w.cars);
    QVERIFY(c && c->isVisible());
    QVERIFY(c->parent() == w.window.get());
    // The dialog starts where the file held was chosen.
    QCOMPARE(w.dialogs.startfolders().last(), w.dir.path());
    // Codes as their words where the table knows them, a lower-case one as it stands, the flags that differ
    // named.
    QCOMPARE(w.rows(c), QStringList({
                            QStringLiteral("ADMIRAL|Gewicht|01650.0|01700.0"),
                            QStringLiteral("TAXI|Antriebsräder|Hinten|Allrad"),
                            QStringLiteral("TAXI|Motorart|p|Diesel"),
                            QStringLiteral("TAXI|Eigenschaften: NO_DOORS|0002000|0002010"),
                            QStringLiteral("STRETCH|Fahrzeug|fehlt|vorhanden"),
                        }));
    QCOMPARE(c->findChild<QLabel*>(QStringLiteral("comparestatus"))->text(),
             QStringLiteral("4 Felder verschieden, 1 Fahrzeug nur dort."));
    // The user's unsaved edit is what is compared, and the list follows it.
    w.retype(w.text(2), QStringLiteral("01700.0"));
    QTRY_COMPARE(w.rows(c).size(), 4);
    QVERIFY(!w.rows(c).join(QLatin1Char('\n')).contains(QStringLiteral("Gewicht")));
    // A second comparison reuses the window.
    QCOMPARE(w.compare(w.bikes), c);
    QCOMPARE(w.rows(c).first(), QStringLiteral("ADMIRAL|Gewicht|01700.0|01800.0"));
    QCOMPARE(w.read(w.cars), QByteArray::fromStdString(carmod()));
    // Saved under another name, the line above the list names the file held.
    const auto heading = [&] { return c->findChild<QLabel*>(QStringLiteral("compareheading"))->text(); };
    QCOMPARE(heading(), QStringLiteral("Hier: base.cfg – Dort: bikes.cfg"));
    w.dialogs.answer(w.dir.filePath(QStringLiteral("merged.cfg")));
    w.trigger("menusaveas");
    QCOMPARE(heading(), QStringLiteral("Hier: merged.cfg – Dort: bikes.cfg"));
}

void tst_compare::takeone() {
    comparing w;
    w.open(w.base);
    editor::comparewindow* c = w.compare(w.cars);
    w.click(c, QStringLiteral("TAXI|Antriebsräder"));
    w.press(c, "comparetake");
    QCOMPARE(w.cell(2, 16), QStringLiteral("4"));
    QCOMPARE(w.undotext(), QStringLiteral("Übernehmen: 1 Wert aus cars.cfg"));
    QCOMPARE(w.rows(c).size(), 4);
    QVERIFY(w.window->isWindowModified());
    // Undo brings the row back, redo takes it again.
    w.trigger("menuundo");
    QCOMPARE(w.cell(2, 16), QStringLiteral("R"));
    QTRY_COMPARE(w.rows(c).size(), 5);
    QCOMPARE(w.rows(c)[1], QStringLiteral("TAXI|Antriebsräder|Hinten|Allrad"));
    QVERIFY(!w.window->isWindowModified());
    w.trigger("menuredo");
    QTRY_COMPARE(w.rows(c).size(), 4);
    QCOMPARE(w.cell(2, 16), QStringLiteral("4"));
    // Two rows selected, one step.
    w.click(c, QStringLiteral("ADMIRAL|Gewicht"));
    w.click(c, QStringLiteral("TAXI|Eigenschaften"), Qt::ControlModifier);
    w.press(c, "comparetake");
    QCOMPARE(w.undotext(), QStringLiteral("Übernehmen: 2 Werte aus cars.cfg"));
    QCOMPARE(w.rows(c), QStringList({QStringLiteral("TAXI|Motorart|p|Diesel"),
                                     QStringLiteral("STRETCH|Fahrzeug|fehlt|vorhanden")}));
}

void tst_compare::takeallandsave() {
    comparing w;
    w.open(w.base);
    editor::comparewindow* c = w.compare(w.cars);
    w.press(c, "comparetakeall");
    QCOMPARE(w.undotext(), QStringLiteral("Übernehmen: 4 Werte aus cars.cfg"));
    QCOMPARE(w.rows(c), QStringList{QStringLiteral("STRETCH|Fahrzeug|fehlt|vorhanden")});
    // The form shows the vehicle it showed, with its new weight.
    QCOMPARE(w.text(2)->text(), QStringLiteral("01700.0"));
    w.trigger("menusave");
    QVERIFY(w.messages.texts().isEmpty());
    // The values taken over stand where the old ones stood; every other byte is as it was.
    QCOMPARE(w.read(w.base),
             QByteArray::fromStdString(lines({"; Fahrzeuge", tabbed(values("ADMIRAL", carmod_admiral)),
                                              tabbed(values("TAXI", carmod_taxi)), "% Zweiräder",
                                              tabbed(values("BIKE")), tabbed(values("PCJ600")), "; Ende"})));
    // Undo across the save: the file's values come back into the list.
    w.trigger("menuundo");
    QTRY_COMPARE(w.rows(c).size(), 5);
    QVERIFY(w.window->isWindowModified());
}

void tst_compare::addvehicle() {
    comparing w;
    w.open(w.base);
    editor::comparewindow* c = w.compare(w.cars);
    QVERIFY(!c->findChild<QPushButton*>(QStringLiteral("compareadd"))->isEnabled());
    w.click(c, QStringLiteral("STRETCH"));
    w.press(c, "compareadd");
    QCOMPARE(w.undotext(), QStringLiteral("Hinzufügen: STRETCH aus cars.cfg"));
    QCOMPARE(w.data.carcount(), 5);
    QCOMPARE(w.rows(c).size(), 4);
    QVERIFY(w.cardropdown()->findText(QStringLiteral("STRETCH")) >= 0);
    QVERIFY(w.window->isWindowModified());
    // Undo takes it out of the table and the list of vehicles; redo puts it back and shows it.
    w.trigger("menuundo");
    QCOMPARE(w.data.carcount(), 4);
    QCOMPARE(w.cardropdown()->findText(QStringLiteral("STRETCH")), -1);
    QTRY_COMPARE(w.rows(c).size(), 5);
    QVERIFY(!w.window->isWindowModified());
    w.trigger("menuredo");
    QCOMPARE(w.window->currentcarnr(), 5);
    QCOMPARE(w.text(2)->text(), QStringLiteral("02200.0"));
    w.trigger("menusave");
    QVERIFY(w.messages.texts().isEmpty());
    // After the last vehicle line, in the fixed layout; the closing comment stays last.
    const std::string saved = lines({"; Fahrzeuge", tabbed(values("ADMIRAL")), tabbed(values("TAXI")),
                                     "% Zweiräder", tabbed(values("BIKE")), tabbed(values("PCJ600")),
                                     fixedlayout(values("STRETCH", {{2, "02200.0"}})), "; Ende"});
    QCOMPARE(w.read(w.base), QByteArray::fromStdString(saved));
    // Undone while it is shown, no vehicle is shown; redone, the file's state is back.
    w.trigger("menuundo");
    QCOMPARE(w.window->currentcarnr(), 0);
    QCOMPARE(w.titlelabel()->text(), QString());
    QVERIFY(w.window->isWindowModified());
    w.trigger("menuredo");
    QCOMPARE(w.window->currentcarnr(), 5);
    QVERIFY(!w.window->isWindowModified());
    // Read back, it is a vehicle like the others, and nothing differs from the mod but the rest.
    w.open(w.base);
    QVERIFY(w.cardropdown()->findText(QStringLiteral("STRETCH")) >= 0);
    QTRY_COMPARE(w.rows(c).size(), 4);
}

// The table of every vehicle and the list of findings, open beside the comparison, follow a
// vehicle added and taken out again.
void tst_compare::otherwindowsfollow() {
    comparing w;
    const QString wide = w.write(
        QStringLiteral("wide.cfg"),
        lines({"; Fahrzeuge", tabbed(values("ADMIRAL")), tabbed(values("WIDE", {{11, "1.5"}})), "; Ende"}));
    w.open(w.base);
    w.trigger("menutable");
    auto* table = w.window->findChild<editor::tablewindow*>(QStringLiteral("tablewindow"));
    QVERIFY(table);
    const QAbstractItemModel* cells = table->view()->model();
    w.trigger("menucheck");
    auto* findings = w.window->findChild<QTableView*>(QStringLiteral("checklist"));
    QVERIFY(findings);
    const auto listed = [&](const QAbstractItemModel* model, const QString& id) {
        for (int r = 0; r < model->rowCount(); ++r)
            for (int c = 0; c < model->columnCount(); ++c)
                if (model->index(r, c).data().toString() == id)
                    return true;
        return false;
    };
    QCOMPARE(cells->rowCount(), 4);
    QVERIFY(!listed(findings->model(), QStringLiteral("WIDE")));

    editor::comparewindow* c = w.compare(wide);
    w.click(c, QStringLiteral("WIDE"));
    w.press(c, "compareadd");
    QCOMPARE(cells->rowCount(), 5);
    QVERIFY(listed(cells, QStringLiteral("WIDE")));
    QTRY_VERIFY(listed(findings->model(), QStringLiteral("WIDE")));
    // The table, made anew, keeps the form's vehicle as its current row.
    QCOMPARE(w.window->currentcarnr(), 1);
    QCOMPARE(table->view()->currentIndex().siblingAtColumn(0).data().toString(), QStringLiteral("ADMIRAL"));

    w.trigger("menuundo");
    QCOMPARE(cells->rowCount(), 4);
    QVERIFY(!listed(cells, QStringLiteral("WIDE")));
    QTRY_VERIFY(!listed(findings->model(), QStringLiteral("WIDE")));
}

QTEST_MAIN(tst_compare)
#include "tst_compare.moc"
