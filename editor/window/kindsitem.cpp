/*
 * Leads from the main window to the bike, boat and aircraft lines in the table of every vehicle.
 * Both ways in trigger the menutable action first, because its handler in gui makes the table
 * window on first use, and then look that window up among the window's children to choose the
 * line.
 */
#include "editor/window/kindsitem.h"

#include "editor/document/document.h"
#include "editor/document/kindfields.h"
#include "editor/table/tablewindow.h"
#include "editor/window/gui.h"

#include <QAction>

namespace editor {

bool isvehiclecolumn(int column) {
    return !kindofcolumn(column).has_value();
}

bool openkindcell(gui& window, int row, int column) {
    if (isvehiclecolumn(column))
        return false;
    window.findChild<QAction*>(QStringLiteral("menutable"))->trigger();
    if (auto* allvehicles = window.findChild<tablewindow*>())
        allvehicles->showcell(row, column);
    return true;
}

void bindkindsitem(gui& window, document& doc) {
    auto* item = window.findChild<QAction*>(QStringLiteral("menutablekinds"));
    auto* table = window.findChild<QAction*>(QStringLiteral("menutable"));
    // A vehicle of its own kind line: the first of bike, boat and aircraft.
    const auto kind = [&window, &doc] { return doc.kindwithline(window.currentcarnr()); };
    const auto enable = [item, kind] { item->setEnabled(kind().has_value()); };
    enable();
    // On a reload this runs before gui's own slot, connected later, has chosen a vehicle;
    // vehicleshown then sets the item again for the new one.
    QObject::connect(&doc, &document::reloaded, item, enable);
    QObject::connect(&doc, &document::rowschanged, item, enable);
    QObject::connect(&window, &gui::vehicleshown, item, enable);
    QObject::connect(item, &QAction::triggered, &window, [&window, table, kind] {
        const auto shown = kind();
        if (!shown)
            return;
        table->trigger();
        if (auto* allvehicles = window.findChild<tablewindow*>())
            allvehicles->showkind(*shown);
    });
}

} // namespace editor
