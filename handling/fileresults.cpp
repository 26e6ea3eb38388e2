/*
 * Builds the results for an oversized file and for a finished in-place write, and wraps bytes in
 * memory as a maker that a writer can call.
 */
#include "handling/fileio.h"

// The results both file layers give alike, whatever the system, and what both write from.

#include <vector>

namespace handling {

fileresult toolarge() {
    fileresult result;
    result.ok = false;
    result.error = QFileDevice::ReadError;
    result.errorstring = QStringLiteral("file too large");
    result.cause = filecause::toolarge;
    return result;
}

fileresult afterinplace(fileresult result, const QString& leftover) {
    if (!result.ok && result.after == fileafter::old)
        result.inplace = inplacereason::none;
    if (result.leftover.isEmpty())
        result.leftover = leftover;
    return result;
}

// The list is copied but the bytes are not: they must outlive the maker. It returns true even
// after put refused, since making the bytes did not fail.
bytemaker inorder(std::initializer_list<std::string_view> pieces) {
    return [parts = std::vector<std::string_view>(pieces)](const std::function<bool(std::string_view)>& put) {
        for (std::string_view part : parts)
            if (!put(part))
                break;
        return true;
    };
}

} // namespace handling
