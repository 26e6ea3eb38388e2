#pragma once

// The frames, labels and field controls of columns 2 to 33, built from the layout tables. The
// form shows one row of the document and follows its changes; each user edit of a control is
// one edit of its cell on the document.

#include <QObject>

#include <array>
#include <string_view>
#include <vector>

class QCheckBox;
class QGroupBox;
class QWidget;

namespace toolkit {
class combobox;
class textbox;
} // namespace toolkit

namespace editor {

namespace layout {
struct fieldrow;
}

class document;

class form : public QObject {
    Q_OBJECT
public:
    // Builds the controls as children of client and its frames.
    form(document& doc, QWidget* client);

    // Shows row, or empties and disables every control for row 0.
    void show(int row);

    // The control of column 2 to 33, and the frames in the order of the frame table.
    QWidget* control(int column) const;
    const std::vector<QGroupBox*>& frames() const { return framelist; }

signals:
    // The user typed a flags text that is no hexadecimal number; the document holds it.
    void invalidflags();

private:
    // One entry per kind of control: made, shown a cell.
    struct fieldkind {
        QWidget* (form::*make)(const layout::fieldrow& row, QWidget* parent);
        void (form::*show)(const layout::fieldrow& row, std::string_view cell);
    };
    static const fieldkind& kindof(const layout::fieldrow& row);
    QWidget* maketext(const layout::fieldrow& row, QWidget* parent);
    QWidget* makecombo(const layout::fieldrow& row, QWidget* parent);
    QWidget* makecheck(const layout::fieldrow& row, QWidget* parent);
    void showtext(const layout::fieldrow& row, std::string_view cell);
    void showcombo(const layout::fieldrow& row, std::string_view cell);
    void showcheck(const layout::fieldrow& row, std::string_view cell);

    void buildframes(QWidget* client);
    void buildfields(QWidget* client);
    void showcell(int column);
    void cellchanged(int row, int column);

    // The user's edits, by control.
    void textedited(int column);
    void comboedited(const layout::fieldrow& row, const QString& text);
    void absclicked();

    document& doc;
    int shown = 0;
    std::vector<QGroupBox*> framelist;
    std::array<toolkit::textbox*, 34> texts{};
    std::array<toolkit::combobox*, 34> combos{};
    QCheckBox* abscheck = nullptr;
};

} // namespace editor
