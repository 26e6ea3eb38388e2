/*
 * Walks a name once in each direction, between the system's bytes and the editor's text. On the
 * way in, every byte is either part of a sequence that decodes cleanly or is kept alone as one
 * code unit; on the way out, plain runs are encoded and kept units become single bytes. The text
 * for display is a one-way copy and must not go back to the system.
 */
#include "handling/pathname.h"

namespace handling {

namespace {

constexpr char16_t escapebase = 0xDC00;

bool isescaped(QChar c) {
    return c.unicode() >= escapebase + 0x80 && c.unicode() <= escapebase + 0xFF;
}

// The length of the valid UTF-8 sequence at the start of bytes, or 0.
int sequence(const unsigned char* bytes, qsizetype left) {
    const unsigned char lead = bytes[0];
    const int length = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xE  ? 3
                       : (lead >> 3) == 0x1E ? 4
                                             : 0;
    if (length == 0 || length > left)
        return 0;
    for (int i = 1; i < length; ++i)
        if ((bytes[i] & 0xC0) != 0x80)
            return 0;
    // Overlong forms, surrogates and code points beyond U+10FFFF are no valid UTF-8 either.
    const QString decoded = QString::fromUtf8(reinterpret_cast<const char*>(bytes), length);
    // A name that really holds U+FFFD (EF BF BD) is refused here as well; pathtext then keeps its
    // three bytes singly.
    if (decoded.contains(QChar::ReplacementCharacter) ||
        decoded.toUtf8() != QByteArray(reinterpret_cast<const char*>(bytes), length))
        return 0;
    return length;
}

} // namespace

QString pathtext(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    QString text;
    text.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        if (data[at] < 0x80) {
            text += QChar(char16_t(data[at++]));
            continue;
        }
        const int length = sequence(data + at, bytes.size() - at);
        if (length == 0) {
            // Only one byte is consumed, so decoding resumes right behind it: FF 61 gives U+DCFF
            // and then "a".
            text += QChar(char16_t(escapebase + data[at++]));
            continue;
        }
        text += QString::fromUtf8(bytes.constData() + at, length);
        at += length;
    }
    return text;
}

QByteArray pathbytes(const QString& path) {
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype plain = 0; // the start of the run of characters encoded as UTF-8
    // The extra turn at path.size() writes out the last plain run.
    for (qsizetype i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !isescaped(path[i]))
            continue;
        bytes += QStringView(path).mid(plain, i - plain).toUtf8();
        if (i < path.size())
            bytes += char(path[i].unicode() - escapebase);
        plain = i + 1;
    }
    return bytes;
}

QString pathshown(const QString& path) {
    QString shown = path;
    for (QChar& c : shown)
        if (isescaped(c))
            c = QChar::ReplacementCharacter;
    return shown;
}

} // namespace handling
