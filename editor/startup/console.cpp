#include "editor/startup/console.h"

namespace editor {

// The locale's encoding, as the terminal shows it.
QByteArray consolebytes(const QString& text) {
    return text.toLocal8Bit();
}

} // namespace editor
