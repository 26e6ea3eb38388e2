#pragma once

// The 28 flag boxes over the frame "Eigenschaften", bound to column 31 of the row shown: a click
// or a key on a box is one edit of that cell, and the boxes follow the cell whatever changes it.

#include <QObject>

#include <array>

class QWidget;

namespace toolkit {
class checkbox;
}

namespace editor {

class document;

class flagpanel : public QObject {
    Q_OBJECT
public:
    flagpanel(document& doc, QWidget* client);

    // Shows the flags of row, or unchecks and disables the boxes for row 0. With warn, a flags
    // text that is no hexadecimal number is reported.
    void show(int row, bool warn);
    // Sets the boxes from column 31 of the row shown; false when its text is no flags text.
    bool flagsrefresh();
    // The boxes' flags, as their canonical text, into column 31 of the row shown: one edit.
    void flagsave(int clicked);

    toolkit::checkbox* box(int k) const { return flags[k]; }

protected:
    // Up and Down move the focus within a column of boxes, Left and Right across.
    bool eventFilter(QObject* watched, QEvent* e) override;

signals:
    // Shown when the flags text is no hexadecimal number; the window words it.
    void invalidtext();

private:
    void cellchanged(int row, int column);

    document& doc;
    int shown = 0;
    std::array<toolkit::checkbox*, 29> flags{}; // flag(1) to flag(28)
};

} // namespace editor
