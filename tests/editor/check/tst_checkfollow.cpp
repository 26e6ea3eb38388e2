// The list of findings following edits line by line: after random edits, undos, redos and
// Saves it lists what a whole check of the document lists, over the lines a single line cannot
// speak for and over a list cut at its limit.
#include "check/checkfixture.h"

#include "handling/check.h"

#include <QDialog>

#include <algorithm>
#include <random>
#include <tuple>

using fixture::checkwindowof;
using fixture::editorwindow;
using fixture::lines;
using fixture::opencheck;
using fixture::vehicle;

namespace {

const std::string theend = ";the end";

// Whether the findings listed, and their counts, are those a whole check of the document gives.
bool sameaswhole(const editorwindow& w) {
    const auto* check = checkwindowof(w);
    const std::vector<handling::finding> whole = handling::checkfile(w.data, handling::checkbasis::saved);
    const std::vector<handling::finding>& listed = check->model().findings();
    const auto fields = [](const handling::finding& f) {
        return std::tie(f.line, f.row, f.column, f.rule, f.kind, f.lines, f.vehicle, f.text, f.reads, f.other,
                        f.count);
    };
    const auto errors = std::count_if(whole.begin(), whole.end(), [](const handling::finding& f) {
        return f.rule != handling::findingrule::more && f.kind == handling::findingkind::error;
    });
    const auto more = std::count_if(whole.begin(), whole.end(), [](const handling::finding& f) {
        return f.rule == handling::findingrule::more;
    });
    return std::equal(listed.begin(), listed.end(), whole.begin(), whole.end(),
                      [&](const auto& a, const auto& b) { return fields(a) == fields(b); }) &&
           check->model().errors() == errors &&
           check->model().hints() == static_cast<int>(whole.size() - more - errors);
}

} // namespace

class tst_checkfollow : public QObject {
    Q_OBJECT

private slots:
    void followsrandomedits();
    void followsacut();
};

// Edits of values, their undo and redo, and Saves, followed line by line, list exactly what a
// whole check lists: over namesakes, an empty line glued to a vehicle, a line of blanks, a boat,
// an indented line, long lines, a vehicle behind the end and a file at the edge of the game's
// 55,000 bytes.
void tst_checkfollow::followsrandomedits() {
    const std::vector<std::string> body = {vehicle("ADMIRAL"),
                                           vehicle("KESTREL", {{14, "165.0km"}}),
                                           "",
                                           vehicle("STINGER"),
                                           vehicle("ADMIRAL"),
                                           "   ",
                                           vehicle("SPEEDER", {{2, "90000.0"}, {34, "BOAT"}}),
                                           " " + vehicle("INDENTED"),
                                           vehicle("BANSHEE")};
    std::string bytes;
    for (const std::string& line : body)
        bytes += line + "\r\n";
    const std::string tail = lines({theend, vehicle("LATE")});
    // A comment fills the file up to a few bytes under the game's buffer.
    const std::size_t filled = handling::gamefilesize - 4 - bytes.size() - tail.size();
    editorwindow w;
    const QString path = w.openbytes(bytes + ";" + std::string(filled - 3, 'c') + "\r\n" + tail);
    opencheck(w);
    const int columns[] = {2, 3, 11, 14};
    const QString pool[] = {QStringLiteral("1650.0"), QStringLiteral("1,5"), QStringLiteral("1.5"),
                            QStringLiteral("99999"),  QStringLiteral("0.5"), QStringLiteral("165.0km"),
                            QStringLiteral("-5"),     QStringLiteral("1e9"), QString(190, QLatin1Char('1'))};
    std::mt19937 random(28);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    QStringList did;
    for (int round = 0; round < 150; ++round) {
        const int action = pick(6);
        if (action < 3) {
            const int row = 1 + pick(w.data.carcount()), column = columns[pick(4)];
            const QString value = pool[pick(9)];
            w.window->showcar(row);
            w.retype(w.text(column), value);
            did << QStringLiteral("%1 into row %2, column %3").arg(value.left(10)).arg(row).arg(column);
            // Saved before the list follows: the line the list counted is no longer the stored one.
            if (pick(3) == 0) {
                // Saved even where the game's buffer overflows, so the size's finding shows the count.
                if (w.questions.unanswered() == 0)
                    w.questions.answer(0);
                w.trigger("menusave");
                did << QStringLiteral("saved at once");
            }
        } else if (action < 5) {
            w.trigger(action == 3 ? "menuundo" : "menuredo");
            did << (action == 3 ? QStringLiteral("undo") : QStringLiteral("redo"));
        } else {
            // A Save that would add an error asks: cancelled, or saved where a yes is still left.
            w.trigger("menusave");
            did << QStringLiteral("save");
        }
        QTRY_VERIFY(!checkwindowof(w)->behind());
        QVERIFY2(sameaswhole(w), qPrintable(did.join(QStringLiteral("; "))));
    }
    QVERIFY(w.questions.asked().size() > 0);
    QVERIFY(w.read(path).size() > 0);
}

// A list cut at its limit follows too: edits of lines before, at and behind the cut, and of
// the first and the last, give what a whole check gives, its count of those left out as well.
void tst_checkfollow::followsacut() {
    // Three findings a line: an identifier the game does not know, a mass it reads as 1 and a
    // loss out of range.
    std::string bytes;
    const int count = int(handling::maxfindings / 3) + 300;
    for (int k = 1; k <= count; ++k)
        bytes += vehicle("V" + std::to_string(k), {{2, "1,5"}, {11, "1.5"}}) + "\r\n";
    editorwindow w;
    w.openbytes(bytes + theend + "\r\n");
    opencheck(w);
    const std::vector<handling::finding> whole = handling::checkfile(w.data, handling::checkbasis::saved);
    QCOMPARE(whole.back().rule, handling::findingrule::more);
    const int cut = whole.back().line;
    const int rows[] = {1, cut - 1, cut, cut + 1, count};
    const QString pool[] = {QStringLiteral("2,5"), QStringLiteral("1650.0"), QStringLiteral("1e9"),
                            QStringLiteral("1,5")};
    std::mt19937 random(3);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    QStringList did;
    for (int round = 0; round < 40; ++round) {
        if (pick(4) == 0) {
            w.trigger("menuundo");
            did << QStringLiteral("undo");
        } else {
            const int row = rows[pick(5)], column = pick(2) == 0 ? 2 : 14;
            const QString value = pool[pick(4)];
            w.window->showcar(row);
            w.retype(w.text(column), value);
            did << QStringLiteral("%1 into row %2, column %3").arg(value).arg(row).arg(column);
        }
        QTRY_VERIFY(!checkwindowof(w)->behind());
        QVERIFY2(sameaswhole(w), qPrintable(did.join(QStringLiteral("; "))));
    }
}

QTEST_MAIN(tst_checkfollow)
#include "tst_checkfollow.moc"
