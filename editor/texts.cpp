#include "editor/texts.h"

#include "editor/layout.h"
#include "toolkit/toolkit.h"

namespace editor {

namespace {

// The caption beside a column's control and the frame it belongs to; a control without a
// label (the flags text box) is named by its frame alone.
QString fieldname(int column) {
    for (const layout::fieldrow& row : layout::fieldtable) {
        if (row.column != column)
            continue;
        const layout::framerow& frame = *layout::findframe(row.frame);
        const char* caption = row.control == layout::kind::check ? layout::abscaption
                              : row.label                        ? layout::findlabel(row.label)->caption
                                                                 : nullptr;
        if (!caption)
            return QStringLiteral("„%1“").arg(QString::fromUtf8(frame.caption));
        return QStringLiteral("„%1“ im Rahmen „%2“")
            .arg(QString::fromUtf8(caption), QString::fromUtf8(frame.caption));
    }
    return QString::number(column);
}

} // namespace

QString refusaltext(const handling::handlingdata& data, const handling::refusal& refused) {
    const QString problem = refused.reason == handling::refusal::blank
                                ? QStringLiteral("enthält ein Leerzeichen")
                                : QStringLiteral("ist leer, aber ein Feld dahinter nicht");
    return QStringLiteral("Das Fahrzeug %1 kann nicht gespeichert werden: Das Feld %2 %3. Es wurde "
                          "nichts gespeichert.")
        .arg(toolkit::totext(data.cell(refused.row, 1)), fieldname(refused.column), problem);
}

} // namespace editor
