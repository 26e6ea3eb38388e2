#include "handling/fileio.h"

// The results both file layers give alike, whatever the system.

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

} // namespace handling
