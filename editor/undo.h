#pragma once

// One user edit as an undo step: the text (or ABS state) a control of one vehicle had before
// and after it. Applying a step only sets the control, as the user would; the value reaches the
// table when the shown values are taken over, and the file only through Save.

#include <QString>
#include <QUndoCommand>

#include <functional>

namespace editor {

class fieldstep : public QUndoCommand {
public:
    using applier = std::function<void(int row, int column, const QString& value)>;

    // Typing steps of one box and vehicle in a row merge into one; flag clicks never merge.
    fieldstep(applier apply, int row, int column, QString before, QString after, const QString& name,
              bool merges);

    int id() const override { return merges ? column : -1; }
    bool mergeWith(const QUndoCommand* other) override;
    void undo() override;
    void redo() override;

private:
    applier apply;
    int row;
    int column;
    QString before;
    QString after;
    bool merges;
    bool pushed = false; // the control already shows after when the step is pushed
};

} // namespace editor
