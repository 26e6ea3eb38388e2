#pragma once

// The vehicle list `cardropdown`: every vehicle of the document by its identifier, sorted, each
// entry leading to its own row, namesakes too. An entry the game overwrites with a later line of
// its identifier says so: "ADMIRAL (Zeile 4, vom Spiel überschrieben)".

#include <QHash>
#include <QObject>
#include <QString>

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

    // Lists the document's vehicles anew, with the marks of the file as read, and enables the
    // list; done whenever the document reads a file or adds or removes a vehicle.
    void fill();
    // Names row in the list's text, on its own entry among namesakes.
    void select(int row);
    // The first row whose identifier is text exactly, marked or not, or 0.
    int find(const QString& text) const;

signals:
    // The user chose the entry of row.
    void chosen(int row);

private:
    int rowat(int index) const;
    // Makes the open list as wide as its longest entry, which the narrow box would cut.
    void fitpopup();
    // The text of row's entry: its identifier, and its mark when the game overwrites it.
    QString entrytext(int row) const;

    document& doc;
    toolkit::combobox* list;
    // The rows the game overwrites, with their lines.
    QHash<int, int> overwritten;
    bool fitted = false; // the open list's width is that of the entries
};

} // namespace editor
