#pragma once

// settings/: the user's settings file, every key in it, and the recent files and zoom kept there.

#include <QList>
#include <QSettings>
#include <QSize>
#include <QStringList>

#include <array>
#include <memory>

namespace editor {

// The settings file, $XDG_CONFIG_HOME/quorvel/quorvel.conf (by default under ~/.config), opened
// for reading or for writing; nullptr where it is neither a regular file, a link to one, nor
// missing, which is said once on stderr and left alone. Tests move it with XDG_CONFIG_HOME.
std::unique_ptr<QSettings> opensettings(bool writing);

// The table window's layout as kept between runs. A default one is the table as first opened.
struct keptlayout {
    QSize size{900, 480};
    QList<int> widths;   // by column; a missing or non-positive one is as wide as its caption
    int sortcolumn = -1; // -1: in the file's order
    Qt::SortOrder sortorder = Qt::AscendingOrder;
    // The column widths of the bike, boat and aircraft lines' tables, in that order, as widths.
    static constexpr int kindsets = 3;
    std::array<QList<int>, kindsets> kindwidths;
};

// Each read gives its default where the file holds no value or cannot be used; each write
// goes to disk at once (another run may read it next) or nowhere where the file cannot be used.
QStringList recentfiles();
void setrecentfiles(const QStringList& files);
// The zoom step the user picked last; 0 while none was picked.
int zoom();
void setzoom(int percent);
keptlayout tablelayout();
void settablelayout(const keptlayout& layout);

} // namespace editor
