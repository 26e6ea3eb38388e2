#include "handling/recovery.h"
#include "handling/pathname.h"

#include "handling/recoveryplace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QList>

#include <algorithm>

namespace handling {

namespace {

// The first line of every copy; a copy's header ends with an empty line, its bytes follow.
constexpr std::string_view magic = "QUORVEL-RECOVERY 1\n";
constexpr std::size_t headerlimit = 16384; // a path of PATH_MAX bytes is 8192 in hex

QByteArray header(const QString& path, const filestamp& stamp, std::size_t size) {
    QByteArray out(magic.data(), qsizetype(magic.size()));
    out += "path " + pathbytes(path).toHex() + '\n';
    out += "stamp " + QByteArray::number(int(stamp.exists)) + ' ' + QByteArray::number(stamp.device) + ' ' +
           QByteArray::number(stamp.inode) + ' ' + QByteArray::number(stamp.size) + ' ' +
           QByteArray::number(stamp.modifiedseconds) + ' ' + QByteArray::number(stamp.modifiednanoseconds) +
           '\n';
    out += "written " + QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + '\n';
    out += "bytes " + QByteArray::number(quint64(size)) + "\n\n";
    return out;
}

fileresult broken(const QString& copyfile) {
    fileresult result;
    result.ok = false;
    result.error = QFileDevice::ReadError;
    result.errorstring = QStringLiteral("not a complete recovery copy: ") + copyfile;
    result.cause = filecause::system;
    return result;
}

// Fills copy from the header in text; false when it is not one of ours.
bool parseheader(std::string_view text, recoverycopy& copy) {
    if (text.substr(0, magic.size()) != magic)
        return false;
    const std::size_t end = text.find("\n\n");
    if (end == std::string_view::npos)
        return false;
    const QList<QByteArray> lines =
        QByteArray(text.data() + magic.size(), qsizetype(end - magic.size())).split('\n');
    bool sized = false;
    for (const QByteArray& line : lines) {
        const qsizetype blank = line.indexOf(' ');
        const QByteArray key = line.left(blank), value = line.mid(blank + 1);
        if (key == "path") {
            copy.path = pathtext(QByteArray::fromHex(value));
        } else if (key == "stamp") {
            const QList<QByteArray> parts = value.split(' ');
            if (parts.size() != 6)
                return false;
            copy.stamp.exists = parts[0] == "1";
            copy.stamp.device = parts[1].toULongLong();
            copy.stamp.inode = parts[2].toULongLong();
            copy.stamp.size = parts[3].toLongLong();
            copy.stamp.modifiedseconds = parts[4].toLongLong();
            copy.stamp.modifiednanoseconds = parts[5].toLongLong();
        } else if (key == "written") {
            copy.written = QDateTime::fromMSecsSinceEpoch(value.toLongLong(), Qt::UTC);
        } else if (key == "bytes") {
            copy.size = std::size_t(value.toULongLong(&sized));
        }
    }
    copy.start = end + 2;
    return sized;
}

} // namespace

QString recoveryfile(const QString& path) {
    // The path's bytes, hashed: any path gives a short name that is safe in the folder.
    const QByteArray key = QCryptographicHash::hash(pathbytes(path), QCryptographicHash::Sha1).toHex();
    return recoveryfolder() + QStringLiteral("/") + QString::fromLatin1(key) + QStringLiteral(".recovery");
}

fileresult writerecovery(const QString& path, const filestamp& stamp, std::string_view bytes) {
    if (const fileresult made = makeprivatefolder(recoveryfolder()); !made.ok)
        return made;
    const QByteArray head = header(path, stamp, bytes.size());
    return writeownfile(recoveryfile(path),
                        {std::string_view(head.constData(), std::size_t(head.size())), bytes}, 0600);
}

fileresult readrecovery(const QString& copyfile, recoverycopy& copy, bool headeronly) {
    copy = recoverycopy{};
    copy.copyfile = copyfile;
    if (headeronly) {
        std::string text;
        std::size_t filesize = 0;
        if (fileresult head = readhead(copyfile, text, filesize, headerlimit); !head.ok)
            return head;
        if (!parseheader(text, copy) || filesize != copy.start + copy.size)
            return broken(copyfile);
        return {};
    }
    fileresult read = readfilebytes(copyfile, copy.content, 0, maxfilesize + headerlimit);
    if (!read.ok)
        return read;
    if (!parseheader(copy.content.view().substr(0, headerlimit), copy) ||
        copy.content.size() != copy.start + copy.size)
        return broken(copyfile);
    return {};
}

bool removerecovery(const QString& path) {
    return removefile(recoveryfile(path));
}

std::vector<recoverycopy> recoverycopies() {
    std::vector<recoverycopy> copies;
    const QDir folder(recoveryfolder());
    for (const QString& name : folder.entryList({QStringLiteral("*.recovery")}, QDir::Files | QDir::Hidden)) {
        recoverycopy copy;
        if (readrecovery(folder.filePath(name), copy, true).ok)
            copies.push_back(std::move(copy));
    }
    std::sort(copies.begin(), copies.end(),
              [](const recoverycopy& a, const recoverycopy& b) { return a.written < b.written; });
    return copies;
}

} // namespace handling
