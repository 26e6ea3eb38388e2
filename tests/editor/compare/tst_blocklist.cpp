// The comparison's list of entries in blocks, against a plain vector: inserts and erases spread
// over a list long enough to split and empty its blocks, read by place and by iterator.
#include "editor/compare/blocklist.h"

#include <QTest>

#include <algorithm>
#include <random>
#include <vector>

class tst_blocklist : public QObject {
    Q_OBJECT

private slots:
    void likeavector();
};

void tst_blocklist::likeavector() {
    using list = editor::blocklist<int>;
    list blocks;
    std::vector<int> plain;
    for (int k = 0; k < 3 * int(list::blocksize); ++k) {
        blocks.push_back(2 * k);
        plain.push_back(2 * k);
    }
    std::mt19937 random(29);
    // Inserts at one place split its block; erases from the front empty the first blocks.
    for (int round = 0; round < 12000; ++round) {
        const int action = static_cast<int>(random() % 4);
        const std::size_t at = plain.empty() ? 0 : random() % (plain.size() + (action == 0 ? 1 : 0));
        if (action == 0 || plain.empty()) {
            blocks.insert(at, round);
            plain.insert(plain.begin() + static_cast<long>(at), round);
        } else if (action == 1) {
            const std::size_t middle = plain.size() / 2;
            blocks.insert(middle, -round);
            plain.insert(plain.begin() + static_cast<long>(middle), -round);
        } else if (action == 2) {
            blocks.erase(at);
            plain.erase(plain.begin() + static_cast<long>(at));
        } else {
            blocks.erase(0);
            plain.erase(plain.begin());
        }
        QCOMPARE(blocks.size(), plain.size());
        if (round % 500 == 0 || round == 11999) {
            QVERIFY(std::equal(blocks.begin(), blocks.end(), plain.begin(), plain.end()));
            for (std::size_t k = 0; k < plain.size(); k += 97)
                QCOMPARE(blocks[k], plain[k]);
            // Random access as a search takes it, from the back.
            if (!plain.empty())
                QCOMPARE(*(blocks.end() - 1), plain.back());
        }
    }
    blocks[5] = 77;
    QCOMPARE(*(blocks.begin() + 5), 77);
}

QTEST_GUILESS_MAIN(tst_blocklist)
#include "tst_blocklist.moc"
