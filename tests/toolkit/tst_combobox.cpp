// The combo box of fixed entries: its sorted list, look-ups in it, and choices by key and click.
#include "tests/support/texts.h"
#include "toolkit/toolkit.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTest>

#include <algorithm>
#include <utility>
#include <vector>

using namespace toolkit;

class tst_combobox : public QObject {
    Q_OBJECT

private slots:
    void sortedentries();
    void bulkentries();
    void sortorder();
    void findentry_data();
    void findentry();
    void typedtext();
    void enteronname_data();
    void enteronname();
    void arrowkey();
    void openlist_data();
    void openlist();
};

namespace {

// The rule as QString::compare gives it at every comparison, which the folded keys must keep.
bool comparedbefore(const QString& a, const QString& b) {
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

// Texts and their data, in the order the comparison sorts them, equal texts as given.
std::vector<std::pair<QString, int>> comparedorder(const QStringList& texts) {
    std::vector<std::pair<QString, int>> sorted;
    for (int i = 0; i < texts.size(); ++i)
        sorted.emplace_back(texts[i], i);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return comparedbefore(a.first, b.first); });
    return sorted;
}

std::vector<std::pair<QString, int>> listed(const combobox& box) {
    std::vector<std::pair<QString, int>> all;
    for (int i = 0; i < box.count(); ++i)
        all.emplace_back(box.itemText(i), box.entrydata(i));
    return all;
}

// Namesakes, case variants, texts that share their first eight characters, and Windows-1252
// letters beyond ASCII (Ä ä ë Ë ÿ Ÿ Š ß, and µ, whose folding is a Greek letter).
const char* const vehicles[] = {
    "KESTREL",  "admiral", "BIKE",      "ADMIRAL", "Admiral",   "BIKE",      "ADMI", "ADMIRAL2",
    "bike",     "BIKE",    "\xC4RA",    "\xE4ra",  "Zo\xEB",    "ZO\xCB",    "\xFF", "\x9F",
    "\x8AKODA", "\xB5",    "STRA\337E", "ADMIRAL", "STALLION2", "STALLION1",
};

QStringList vehicletexts() {
    QStringList all;
    for (const char* id : vehicles)
        all << totext(id);
    return all;
}

// A sorted box with the texts, each carrying its place among them, added in every way there
// is: at once, merged into a list that has entries, as the file's bytes, one by one.
void fill(combobox& box, const QStringList& all) {
    box.setsorted(true);
    QList<int> places;
    for (int i = 0; i < all.size(); ++i)
        places << i;
    const int size = static_cast<int>(all.size()), half = size / 2, most = size * 3 / 4, last = size - 3;
    box.additems(all.mid(0, half), places.mid(0, half));
    box.additems(all.mid(half, most - half), places.mid(half, most - half));
    std::vector<std::string> bytes;
    for (int i = most; i < last; ++i)
        bytes.push_back(tobytes(all[i]));
    box.addbytes(last - most, [&](qsizetype i) { return byteentry{bytes[size_t(i)], most + int(i)}; });
    for (int i = last; i < size; ++i)
        box.additem(all[i], i);
}

// A box with the focus in a shown window, beside a line edit that can take it.
struct focusedbox {
    QWidget window;
    combobox* box = new combobox(&window);
    QLineEdit* other = new QLineEdit(&window);

    bool show() {
        other->move(0, 40);
        window.show();
        QApplication::setActiveWindow(&window);
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        box->setFocus();
        return true;
    }
};

} // namespace

void tst_combobox::sortedentries() {
    combobox box;
    box.setsorted(true);
    for (const char* id : {"STALLION", "admiral", "BIKE", "ADMIRAL", "", "MOPED", "BIKE"})
        box.additem(QString::fromLatin1(id));
    const QStringList expected = texts({"", "ADMIRAL", "admiral", "BIKE", "BIKE", "MOPED", "STALLION"});
    QCOMPARE(box.entries(), expected);
    // The list never changes the text the box shows.
    box.settext(QStringLiteral("Fahrzeug auswählen"));
    box.clearentries();
    QCOMPARE(box.count(), 0);
    QCOMPARE(box.text(), QStringLiteral("Fahrzeug auswählen"));
    QCOMPARE(box.findentry(QStringLiteral("BIKE")), -1);
}

// Entries added at once merge into a sorted list, and keep their order in an unsorted one.
void tst_combobox::bulkentries() {
    combobox box;
    box.setsorted(true);
    box.additem(QStringLiteral("MOPED"));
    box.settext(QStringLiteral("x"));
    box.additems({QStringLiteral("ZEBRA"), QStringLiteral("ADMIRAL"), QStringLiteral("KESTREL")});
    QCOMPARE(box.entries(), texts({"ADMIRAL", "KESTREL", "MOPED", "ZEBRA"}));
    QCOMPARE(box.text(), QStringLiteral("x"));
    QCOMPARE(box.entrydata(0), combobox::nodata);
    QCOMPARE(box.entrydata(4), combobox::nodata);

    combobox unsorted;
    unsorted.additems(texts({"Vorne", "Hinten", "Allrad", "Hinten"}), {7, 8});
    QCOMPARE(unsorted.entries(), texts({"Vorne", "Hinten", "Allrad", "Hinten"}));
    QCOMPARE(unsorted.findentry(QStringLiteral("Hinten")), 1);
    QCOMPARE(unsorted.findentry(QStringLiteral("hinten")), -1);
    QCOMPARE(unsorted.findentry(QStringLiteral("Hinten"), combobox::nodata), 3);
    QCOMPARE(unsorted.entrydata(1), 8);
}

// The vehicles, and random texts of letters that fold in every way, some longer than the eight
// characters compared first: the same order as a comparison of the texts at every step, equal texts in the
// order added, however they were added; and every look-up as a scan of the list finds.
void tst_combobox::sortorder() {
    static const char letters[] = "aAbBzZ0 \0\x01\xC4\xE4\xEB\xCB\x8A\x9A\x9F\xFF\xB5\xDF";
    combobox vehiclebox;
    fill(vehiclebox, vehicletexts());
    QVERIFY(listed(vehiclebox) == comparedorder(vehicletexts()));

    QRandomGenerator random(20);
    const auto randomtext = [&] {
        std::string bytes(random.bounded(12), ' ');
        for (char& c : bytes)
            c = letters[random.bounded(int(sizeof letters) - 1)];
        return totext(bytes);
    };
    QStringList all;
    for (int i = 0; i < 3000; ++i)
        all << randomtext();
    combobox box;
    fill(box, all);
    const auto expected = comparedorder(all);
    QVERIFY(listed(box) == expected);

    combobox late;
    late.additems(all);
    late.setsorted(true);
    QCOMPARE(late.entries(), box.entries());

    const QStringList entries = box.entries();
    for (int i = 0; i < 500; ++i) {
        const QString text = i % 2 ? all[random.bounded(int(all.size()))] : randomtext();
        QCOMPARE(box.findentry(text), entries.indexOf(text));
    }
}

void tst_combobox::findentry_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("present");
    const struct {
        const char *name, *text;
        bool present;
    } cases[] = {
        {"the first", "ADMI", true},
        {"upper case among case variants", "ADMIRAL", true},
        {"capitalised among case variants", "Admiral", true},
        {"lower case among case variants", "admiral", true},
        {"namesakes", "BIKE", true},
        {"lower case of namesakes", "bike", true},
        {"a case no entry has", "Bike", false},
        {"a case no entry has, in a longer text", "aDMIRAL", false},
        {"a start shared", "ADMIRAL2", true},
        {"a start shared, missing", "ADMIRAL3", false},
        {"first eight characters shared", "STALLION2", true},
        {"first eight characters shared, missing", "STALLION3", false},
        {"a start of entries", "ADMIR", false},
        {"empty, before the first", "", false},
        {"before the first", "AAA", false},
        {"a digit, before the first", "0", false},
        {"A umlaut", "\xC4RA", true},
        {"a umlaut", "\xE4ra", true},
        {"a umlaut, a case no entry has", "\xE4RA", false},
        {"e diaeresis", "Zo\xEB", true},
        {"E diaeresis", "ZO\xCB", true},
        {"e diaeresis, a case no entry has", "zo\xEB", false},
        {"y diaeresis", "\xFF", true},
        {"Y diaeresis", "\x9F", true},
        {"between Y diaeresis and S caron", "\xFF\xFF", false},
        {"S caron", "\x8AKODA", true},
        {"s caron, a case no entry has", "\x9Akoda", false},
        {"sharp s", "STRA\337E", true},
        {"sharp s, spelt out", "STRASSE", false},
        {"micro sign, the last", "\xB5", true},
        {"after the last", "\xB5\xB5", false},
    };
    for (const auto& c : cases)
        QTest::newRow(c.name) << totext(c.text) << c.present;
}

// A binary search finds what a scan of the list finds: the first entry of exactly that text,
// and among namesakes each by its data.
void tst_combobox::findentry() {
    QFETCH(QString, text);
    QFETCH(bool, present);
    combobox box;
    fill(box, vehicletexts());
    const QStringList entries = box.entries();
    const int scanned = static_cast<int>(entries.indexOf(text));
    QCOMPARE(scanned >= 0, present);
    QCOMPARE(box.findentry(text), scanned);
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i] == text)
            QCOMPARE(box.findentry(text, box.entrydata(i)), i);
    }
    QCOMPARE(box.findentry(text, 99), -1);
    QCOMPARE(box.findentry(text, combobox::nodata), -1);
    // Setting the text highlights the entry found.
    box.settext(text);
    QCOMPARE(box.currentIndex(), scanned);
}

// A typed text is no choice, even one that matches an entry, and is never inserted.
void tst_combobox::typedtext() {
    QWidget window;
    auto* box = new combobox(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    box->additems({QStringLiteral("Vorne"), QStringLiteral("Hinten"), QStringLiteral("Allrad")});
    box->settext(QString());
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy chosen(box, &combobox::chosen);
    box->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("allrad"));
    other->setFocus();
    QCOMPARE(box->text(), QStringLiteral("allrad"));
    box->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Hinten"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    other->setFocus();
    QCOMPARE(box->text(), QStringLiteral("Hinten"));
    QCOMPARE(box->count(), 3); // nothing typed is inserted
    QCOMPARE(chosen.count(), 0);
}

void tst_combobox::enteronname_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("finish"); // "enter", "enter on the line edit", "leave"
    QTest::addColumn<int>("chosen");     // the entry chosen, or -1
    QTest::addColumn<QString>("after");
    QTest::newRow("an entry") << "KESTREL"
                              << "enter" << 3 << "KESTREL";
    QTest::newRow("an entry, the key to the line edit") << "KESTREL"
                                                        << "enter on the line edit" << 3 << "KESTREL";
    QTest::newRow("namesakes: the first") << "BIKE"
                                          << "enter" << 1 << "BIKE";
    QTest::newRow("another case") << "kestrel"
                                  << "enter" << 3 << "KESTREL";
    QTest::newRow("another case, the key to the line edit") << "kestrel"
                                                            << "enter on the line edit" << 3 << "KESTREL";
    QTest::newRow("no entry: kept for correction") << "KESTREL2"
                                                   << "enter" << -1 << "KESTREL2";
    QTest::newRow("no entry, leaving the box") << "KESTREL2"
                                               << "leave" << -1 << "ADMIRAL";
    QTest::newRow("an entry, leaving the box") << "KESTREL"
                                               << "leave" << -1 << "ADMIRAL";
}

// A list that must name what it chose: Enter on a typed name chooses it, whether the key comes
// as the user's does, to the focus widget, or to the line edit, in any case; any other text
// stays for correction, and goes back when the box is left.
void tst_combobox::enteronname() {
    QFETCH(QString, typed);
    QFETCH(QString, finish);
    QFETCH(int, chosen);
    QFETCH(QString, after);
    focusedbox f;
    f.box->setsorted(true);
    f.box->setchoosesonenter(true);
    f.box->additems(texts({"KESTREL", "BIKE", "ADMIRAL", "BIKE"}), {1, 2, 3, 4});
    f.box->settext(QStringLiteral("ADMIRAL"));
    QVERIFY(f.show());
    QCOMPARE(QApplication::focusWidget(), f.box);
    QSignalSpy chosenspy(f.box, &combobox::chosen);
    QWidget* target =
        finish == QLatin1String("enter on the line edit") ? f.box->edit() : QApplication::focusWidget();
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(target, typed);
    QCOMPARE(f.box->text(), typed);
    QTest::keyClick(target, finish == QLatin1String("leave") ? Qt::Key_Tab : Qt::Key_Return);
    if (finish == QLatin1String("leave"))
        QCOMPARE(QApplication::focusWidget(), f.other);
    QCOMPARE(f.box->text(), after);
    QCOMPARE(chosenspy.count(), chosen >= 0 ? 1 : 0);
    if (chosen >= 0) {
        QCOMPARE(chosenspy.at(0).at(0).toInt(), chosen);
        QCOMPARE(f.box->currentIndex(), chosen);
    }
    QCOMPARE(f.box->count(), 4);
}

// An arrow key is a choice.
void tst_combobox::arrowkey() {
    combobox box;
    box.additems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    box.setCurrentIndex(0);
    QSignalSpy chosen(&box, &combobox::chosen);
    QTest::keyClick(&box, Qt::Key_Down);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(box.text(), QStringLiteral("2"));

    // A click on an entry of the open list.
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.showPopup();
    QAbstractItemView* list = box.view();
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    const QRect entry = list->visualRect(box.model()->index(2, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
    QTRY_COMPARE(chosen.count(), 2);
    QCOMPARE(chosen.at(1).at(0).toInt(), 2);
    QCOMPARE(box.text(), QStringLiteral("3"));
}

void tst_combobox::openlist_data() {
    QTest::addColumn<QString>("first");
    QTest::newRow("opened") << QStringLiteral("opened");
    QTest::newRow("read by a screen reader") << QStringLiteral("reader");
    QTest::newRow("made by a font change") << QStringLiteral("font");
}

// The open list is made when first needed, by whatever needs it first; once opened it has its
// name, the delegate that takes a click as a choice, and entries of one height.
void tst_combobox::openlist() {
    QFETCH(QString, first);
    QWidget window;
    auto* box = new combobox(&window);
    box->setGeometry(10, 10, 120, 24);
    box->additems({QStringLiteral("a"), QStringLiteral("b")});
    box->setlistname(QStringLiteral("Liste"));
    if (first == QLatin1String("reader")) {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(box)->child(0);
        QVERIFY(list);
        QCOMPARE(list->object(), box->view());
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Liste"));
    } else if (first == QLatin1String("font")) {
        QFont font = box->font();
        font.setPointSizeF(font.pointSizeF() + 2);
        box->setFont(font);
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    box->showPopup();
    QAbstractItemView* list = box->view();
    QCOMPARE(list->accessibleName(), QStringLiteral("Liste"));
    QVERIFY(qobject_cast<QStyledItemDelegate*>(list->itemDelegate()));
    QVERIFY(qobject_cast<QListView*>(list)->uniformItemSizes());
    QCOMPARE(box->sizeAdjustPolicy(), QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->hidePopup();
}

QTEST_MAIN(tst_combobox)
#include "tst_combobox.moc"
