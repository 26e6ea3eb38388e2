#pragma once

#include <QStringList>

#include <initializer_list>

// A list of texts for the tests' tables and expectations, written as the UTF-8 literals they
// are: the build makes no QString of a bare literal.
inline QStringList texts(std::initializer_list<const char*> utf8) {
    QStringList list;
    for (const char* text : utf8)
        list << QString::fromUtf8(text);
    return list;
}
