#pragma once

// The vehicle list `cardropdown`: every vehicle of the document by its identifier, sorted, each
// entry leading to its own row, namesakes too.

#include <QObject>

class QWidget;

namespace toolkit {
class combobox;
}

namespace editor {

class document;

class vehiclelist : public QObject {
    Q_OBJECT
public:
    vehiclelist(document& doc, QWidget* client);

    toolkit::combobox* box() const { return list; }

    // Lists the document's vehicles anew and enables the list.
    void fill();
    // Names row in the list's text, on its own entry among namesakes.
    void select(int row);
    // The row of the entry that names text exactly (the first among namesakes), or 0.
    int find(const QString& text) const;

signals:
    // The user chose the entry of row.
    void chosen(int row);

private:
    int rowat(int index) const;

    document& doc;
    toolkit::combobox* list;
};

} // namespace editor
