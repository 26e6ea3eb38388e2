// The actions timed on both sides: a vehicle chosen in the list, Down through it, a name typed
// and Enter. Keys go to the focus widget, as the program receives them.
#include "windowbench.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace bench {

std::vector<times> switches(const side& s, int rounds) {
    const int count = s.list->count();
    const int entries[3] = {0, count / 2, count - 1};
    std::vector<times> taken(3);
    bool right = true;
    const times all = measure(rounds * 3, [&](int round) {
        const int entry = entries[round % 3];
        s.list->setCurrentIndex(entry);
        emit s.list->activated(entry);
        painted();
        right = right && s.shownrow() == s.rowat(entry);
    });
    for (size_t i = 0; i < all.ms.size(); ++i)
        taken[i % 3].ms.push_back(all.ms[i]);
    if (!right)
        return {};
    return taken;
}

times downkeys(const side& s, int rounds) {
    const int middle = s.list->count() / 2;
    s.list->setCurrentIndex(middle);
    emit s.list->activated(middle);
    if (!activate(s.window, s.list))
        return {};
    const times taken = measure(rounds, [](int) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        painted();
    });
    // The warm-up round is a key too.
    if (s.list->currentIndex() != middle + rounds + 1 || s.shownrow() != s.rowat(middle + rounds + 1))
        return {};
    return taken;
}

times typedenter(const side& s, int rounds) {
    const int count = s.list->count();
    int entries[2] = {count / 2, count - 2};
    const QString ids[2] = {s.list->itemText(entries[0]), s.list->itemText(entries[1])};
    // Enter chooses the first of namesakes.
    for (int k = 0; k < 2; ++k)
        while (entries[k] > 0 && s.list->itemText(entries[k] - 1) == ids[k])
            --entries[k];
    if (!activate(s.window, s.list))
        return {};
    int last = 0;
    const times taken = measure(rounds, [&](int round) {
        last = round % 2;
        s.list->lineEdit()->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), ids[last]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        painted();
    });
    if (s.shownrow() != s.rowat(entries[last]))
        return {};
    return taken;
}

} // namespace bench
