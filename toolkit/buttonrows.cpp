/*
 * Spreads a window's buttons over as many rows as the screen's width asks for, with one button
 * kept at the right end of the last row. An object owned by the window measures the buttons, and
 * does so again when the window is shown, changes its font or moves to another screen. The caller
 * gets only the layout, to put into the window's own.
 */
#include "toolkit/buttonrows.h"

#include <QBoxLayout>
#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>

namespace toolkit {

namespace {

class rows : public QObject {
public:
    rows(QWidget* window, const QList<QWidget*>& buttons, QWidget* last)
        : QObject(window), window(window), buttons(buttons), last(last), column(new QVBoxLayout) {
        column->setContentsMargins(0, 0, 0, 0);
        arrange();
        window->installEventFilter(this);
    }

    QLayout* layout() const { return column; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == window && (e->type() == QEvent::FontChange || e->type() == QEvent::Show ||
                                  e->type() == QEvent::ScreenChangeInternal))
            // After the buttons have the window's new font, and so their new widths.
            QTimer::singleShot(0, window, [this] { arrange(); });
        return false;
    }

private:
    // The room a row has: the screen's width less the window's frame and its layout's margins.
    int room() const {
        const QScreen* screen = window->screen();
        if (!screen)
            return QWIDGETSIZE_MAX;
        // Zero until the window has its frame, which is one reason to measure again on Show.
        int margins = window->frameGeometry().width() - window->width();
        if (const QLayout* outer = window->layout())
            margins += outer->contentsMargins().left() + outer->contentsMargins().right();
        return screen->availableGeometry().width() - margins;
    }

    void arrange() {
        const int spacing = window->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
        const int width = room();
        QList<QList<QWidget*>> lines(1);
        int used = 0;
        QList<QWidget*> all = buttons;
        all.append(last);
        for (QWidget* b : all) {
            // At 300 wide with spacing 6, three buttons of 100 use 100, then 206; the third would
            // make 312 and starts a new row at 100. A button wider than the screen still gets a
            // row, as an empty row takes any.
            const int needed = b->sizeHint().width() + (lines.back().isEmpty() ? 0 : std::max(spacing, 0));
            if (!lines.back().isEmpty() && used + needed > width) {
                lines.append(QList<QWidget*>());
                used = b->sizeHint().width();
            } else {
                used += needed;
            }
            lines.back().append(b);
        }
        // The same split keeps the present rows; shown starts empty, so the first call builds
        // them.
        if (lines == shown)
            return;
        shown = lines;
        // Deleting a layout item leaves its button alive, to be placed again below.
        while (QLayoutItem* item = column->takeAt(0)) {
            if (QLayout* line = item->layout())
                while (QLayoutItem* inner = line->takeAt(0))
                    delete inner;
            delete item;
        }
        for (const QList<QWidget*>& line : lines) {
            auto* row = new QHBoxLayout;
            for (QWidget* b : line) {
                // The stretch pushes last to the right edge; rows without it get theirs at the end
                // and stay left.
                if (b == last)
                    row->addStretch();
                row->addWidget(b);
            }
            if (!line.contains(last))
                row->addStretch();
            column->addLayout(row);
        }
        if (QLayout* outer = window->layout())
            outer->activate();
    }

    QWidget* window;
    QList<QWidget*> buttons;
    QWidget* last;
    QVBoxLayout* column;
    QList<QList<QWidget*>> shown;
};

} // namespace

QLayout* buttonrows(QWidget* window, const QList<QWidget*>& buttons, QWidget* last) {
    return (new rows(window, buttons, last))->layout();
}

} // namespace toolkit
