#include "editor/document/fields.h"

#include "editor/document/layout.h"

#include <algorithm>
#include <array>

namespace editor {

namespace {

QString spoken(const char* caption) {
    QString name = QString::fromUtf8(caption).trimmed();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}

std::array<QString, 34> makenames() {
    using namespace layout;
    std::array<QString, 34> names{};
    for (const fieldrow& row : fieldtable) {
        const char* caption = row.control == kind::check ? abscaption
                              : row.label                ? findlabel(row.label)->caption
                                                         : findframe(row.frame)->caption;
        names[row.column] = spoken(caption);
    }
    const std::array<QString, 34> plain = names;
    for (const fieldrow& row : fieldtable)
        if (std::count(plain.begin(), plain.end(), plain[row.column]) > 1)
            names[row.column] +=
                QStringLiteral(" (%1)").arg(QString::fromUtf8(findframe(row.frame)->caption));
    return names;
}

} // namespace

QString fieldname(int column) {
    static const std::array<QString, 34> names = makenames();
    return column >= 0 && column < static_cast<int>(names.size()) ? names[column] : QString();
}

} // namespace editor
