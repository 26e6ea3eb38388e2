/*
 * Keeps the recent files, the zoom and the table's layout in one INI file. Getters and setters
 * open the settings anew for each call and hold no value between calls. Getters go through read(),
 * which falls back to the key's own default; setters pass their pairs to write(), which syncs once
 * for the whole set. Where the file is not usable, getters give the defaults and setters change
 * nothing.
 */
#include "editor/settings/settings.h"
#include "editor/settings/settingsfile.h"

#include <QVariant>

#include <initializer_list>
#include <utility>

namespace editor {

namespace {

// Every key of the file, beside what it reads as where the file holds none.
struct key {
    const char* name;
    QVariant otherwise;
};
// Must stand above the keys: objects in one file are initialised from top to bottom, and three
// keys copy their default from it.
const keptlayout firsttable; // the table as first opened
const key recentfileskey{"recent/files", QStringList()};
const key zoomkey{"view/zoom", 0}; // none picked
const key tablesizekey{"table/size", firsttable.size};
const key tablewidthskey{"table/widths", QVariantList()};
const key tablesortcolumnkey{"table/sortcolumn", firsttable.sortcolumn};
const key tablesortorderkey{"table/sortorder", int(firsttable.sortorder)};
// Entry k belongs to kindwidths[k]. settablelayout names the indices 0 to 2 by hand, so a change
// of kindsets must be carried over there.
const key tablekindwidthskeys[keptlayout::kindsets] = {{"table/bikewidths", QVariantList()},
                                                       {"table/boatwidths", QVariantList()},
                                                       {"table/aircraftwidths", QVariantList()}};

struct usersettings : QSettings {
    explicit usersettings(const QString& file) : QSettings(file, QSettings::IniFormat) {}
};

QVariant read(const QSettings* kept, const key& k) {
    return kept ? kept->value(QLatin1String(k.name), k.otherwise) : k.otherwise;
}

// Writes each key with its value, in one go, and syncs; nothing where the file is not usable.
void write(std::initializer_list<std::pair<const key&, QVariant>> values) {
    const std::unique_ptr<QSettings> kept = opensettings(true);
    if (!kept)
        return;
    for (const auto& [k, value] : values)
        kept->setValue(QLatin1String(k.name), value);
    kept->sync();
}

// A list of widths as the file holds it, and back.
QList<int> widthsof(const QVariant& kept) {
    QList<int> widths;
    // An entry that is no number becomes 0 instead of being dropped, so later widths keep their
    // place: 80, x, 120 reads as 80, 0, 120.
    for (const QVariant& width : kept.toList())
        widths.append(width.toInt());
    return widths;
}

QVariantList widthlist(const QList<int>& widths) {
    QVariantList list;
    for (int width : widths)
        list.append(width);
    return list;
}

} // namespace

// The caller owns the result and must expect null. writing only affects the check; the object
// returned is the same either way.
std::unique_ptr<QSettings> opensettings(bool writing) {
    const QString file = settingsfile();
    if (!usable(file, writing))
        return nullptr;
    return std::make_unique<usersettings>(file);
}

QStringList recentfiles() {
    // The temporary settings object lives until the whole expression ends, so the raw pointer
    // stays valid inside read().
    return read(opensettings(false).get(), recentfileskey).toStringList();
}

void setrecentfiles(const QStringList& files) {
    write({{recentfileskey, files}});
}

int zoom() {
    return read(opensettings(false).get(), zoomkey).toInt();
}

void setzoom(int percent) {
    write({{zoomkey, percent}});
}

keptlayout tablelayout() {
    const std::unique_ptr<QSettings> kept = opensettings(false);
    keptlayout layout;
    // The default covers only a missing key: a stored value that is no size gives an invalid
    // QSize.
    layout.size = read(kept.get(), tablesizekey).toSize();
    layout.widths = widthsof(read(kept.get(), tablewidthskey));
    for (int k = 0; k < keptlayout::kindsets; ++k)
        layout.kindwidths[k] = widthsof(read(kept.get(), tablekindwidthskeys[k]));
    layout.sortcolumn = read(kept.get(), tablesortcolumnkey).toInt();
    // Anything but descending, a hand-edited value too, is ascending.
    layout.sortorder = read(kept.get(), tablesortorderkey).toInt() == Qt::DescendingOrder
                           ? Qt::DescendingOrder
                           : Qt::AscendingOrder;
    return layout;
}

void settablelayout(const keptlayout& layout) {
    write({{tablesizekey, layout.size},
           {tablewidthskey, widthlist(layout.widths)},
           {tablesortcolumnkey, layout.sortcolumn},
           {tablesortorderkey, int(layout.sortorder)},
           {tablekindwidthskeys[0], widthlist(layout.kindwidths[0])},
           {tablekindwidthskeys[1], widthlist(layout.kindwidths[1])},
           {tablekindwidthskeys[2], widthlist(layout.kindwidths[2])}});
}

} // namespace editor
