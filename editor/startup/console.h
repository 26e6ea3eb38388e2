#pragma once

// The bytes a text is printed as on standard output and standard error: one implementation per
// system. Included by startup.cpp only.

#include <QByteArray>
#include <QString>

namespace editor {

QByteArray consolebytes(const QString& text);

} // namespace editor
