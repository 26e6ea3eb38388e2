#include "toolkit/toolkit.h"

#include "handling/codepage.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

#include <algorithm>

namespace toolkit {

QString applicationtitle() {
    return QStringLiteral("Quorvel");
}

void substitutefonts() {
    // Liberation Sans is metric-compatible with Arial, and near enough to MS Sans Serif at the
    // window's small size.
    // Looked up once, in the list of installed families: hasFamily asks fontconfig for each
    // family's aliases, some milliseconds a call, a fifth of the window's start-up.
    static const bool looked = [] {
        const QStringList installed = QFontDatabase::families();
        static const char* const missing[] = {"MS Sans Serif", "Arial"};
        for (const char* family : missing)
            if (!installed.contains(QLatin1String(family), Qt::CaseInsensitive))
                QFont::insertSubstitution(QString::fromLatin1(family), QStringLiteral("Liberation Sans"));
        return true;
    }();
    (void)looked;
}

QFont windowfont() {
    static const bool substituted = (substitutefonts(), true);
    (void)substituted;
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    return font;
}

QFont arialfont(qreal points, bool bold) {
    static const bool substituted = (substitutefonts(), true);
    (void)substituted;
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QString totext(std::string_view bytes) {
    return handling::decodebytes(bytes);
}

std::string tobytes(const QString& text) {
    return handling::encodetext(text);
}

bool incodepage(QChar c) {
    // The 256 characters of the code page, one per byte.
    static const QString all = [] {
        std::string bytes(256, '\0');
        for (int b = 0; b < 256; ++b)
            bytes[static_cast<std::size_t>(b)] = static_cast<char>(b);
        QString text = totext(bytes);
        std::sort(text.begin(), text.end());
        return text;
    }();
    return std::binary_search(all.begin(), all.end(), c);
}

} // namespace toolkit
