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

} // namespace handling
