/*
 * Stores a file's bytes behind a text header in a private folder, and finds, reads and removes
 * such copies again. File names carry the scheme: a hash of the path, then the id of the program
 * that wrote it, so one path's copies are found by prefix and programs write to separate files.
 * Each program takes one lock in the folder, and whether that lock is held tells the others if a
 * copy or a mark still has a living owner. Writers therefore make the folder, claim the lock and
 * only then write.
 */
#include "handling/recovery.h"
#include "handling/filestamp.h"
#include "handling/pathname.h"

#include "handling/recoveryplace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QList>
#include <QSysInfo>

#include <QCoreApplication>

#include <algorithm>
#include <mutex>

namespace handling {

namespace {

// The first line of every copy; a copy's header ends with an empty line, its bytes follow.
constexpr std::string_view magic = "QUORVEL-RECOVERY 1\n";
constexpr std::size_t headerlimit = 16384; // a path of PATH_MAX bytes is 8192 in hex

// One key and value to a line. The path goes in as hex because its bytes may include a line feed,
// which would break the split into lines. size counts only the bytes behind the header;
// readrecovery checks it against the file's length.
QByteArray header(const QString& path, const filestamp& stamp, std::size_t size) {
    QByteArray out(magic.data(), qsizetype(magic.size()));
    out += "path " + pathbytes(path).toHex() + '\n';
    out += "instance " + thisinstance().toUtf8() + '\n';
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
    // Of the keys, only "bytes" must be there and be a number; a missing one of the others leaves
    // its field as it was, and an unknown key is passed over.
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
            // Only the number of parts is checked; a part that is no number reads as 0.
            copy.stamp.exists = parts[0] == "1";
            copy.stamp.device = parts[1].toULongLong();
            copy.stamp.inode = parts[2].toULongLong();
            copy.stamp.size = parts[3].toLongLong();
            copy.stamp.modifiedseconds = parts[4].toLongLong();
            copy.stamp.modifiednanoseconds = parts[5].toLongLong();
        } else if (key == "written") {
            copy.written = QDateTime::fromMSecsSinceEpoch(value.toLongLong(), Qt::UTC);
        } else if (key == "instance") {
            copy.instance = QString::fromUtf8(value);
        } else if (key == "bytes") {
            copy.size = std::size_t(value.toULongLong(&sized));
        }
    }
    // Skips both line feeds: with the first at 200, the content starts at 202.
    copy.start = end + 2;
    return sized;
}

// The path's bytes, hashed: any path gives a short name that is safe in the folder.
// The names in folder that begin with start and end with end, compared plainly: a name filter
// compiles a pattern at every call, and the folder is listed at every Open.
QStringList namedlike(const QDir& folder, const QString& start, const QString& end, QDir::Filters filters) {
    QStringList names;
    // The length test keeps start and end from sharing characters: "ab" and "bc" must not match
    // "abc".
    for (QString& name : folder.entryList(filters, QDir::Name))
        if (name.size() >= start.size() + end.size() && name.startsWith(start) && name.endsWith(end))
            names.append(std::move(name));
    return names;
}

// SHA-1 in hex is 40 characters for every path, so a key can be cut off a name by its length. It
// can't be turned back into the path, which is why the header carries that too.
QString pathkey(const QString& path) {
    return QString::fromLatin1(QCryptographicHash::hash(pathbytes(path), QCryptographicHash::Sha1).toHex());
}

// heldelsewhere cuts the instance out of this name again, so the two must change together.
QString markfile(const QString& path, const QString& instance) {
    return recoveryfolder() + QLatin1Char('/') + pathkey(path) + QLatin1Char('-') + instance +
           QStringLiteral(".held");
}

// Named by the instance alone: one lock stands for all the copies and marks of a program.
QString lockfile(const QString& instance) {
    return recoveryfolder() + QLatin1Char('/') + instance + QStringLiteral(".lock");
}

fileresult makefolder() {
    return makeprivatefolder(recoveryfolder());
}

// Guards lockedin together with the taking and dropping of the lock, so that the two agree across
// threads.
std::mutex lockguard;
QString lockedin; // the lock file held

// Takes this program's lock in the folder, once it can be made; held until the program ends,
// also when it is killed, and through the copy's writer thread as well.
void claiminstance() {
    const std::lock_guard<std::mutex> hold(lockguard);
    const QString file = lockfile(thisinstance());
    // Another folder (a test sets XDG_STATE_HOME anew): a lock there too.
    if (lockedin == file)
        return;
    // A failed attempt leaves lockedin alone, so the next call tries again; callers are not told
    // and go on.
    if (takelock(file))
        lockedin = file;
}

} // namespace

// Made once, at the first call, and then fixed for the life of the process, since file names and
// the lock depend on it. Process 4711 on host "my_pc.lan" becomes "4711@my-pc.lan".
QString thisinstance() {
    // The host as a name in a folder: letters, digits, dots and dashes.
    static const QString name = [] {
        QString host = QSysInfo::machineHostName();
        for (QChar& c : host)
            if (!c.isLetterOrNumber() || c.unicode() > 0x7F)
                c = c == QLatin1Char('.') ? c : QLatin1Char('-');
        return QString::number(QCoreApplication::applicationPid()) + QLatin1Char('@') +
               (host.isEmpty() ? QStringLiteral("host") : host);
    }();
    return name;
}

void releaseinstance() {
    const std::lock_guard<std::mutex> hold(lockguard);
    if (lockedin.isEmpty())
        return;
    // Clearing the name afterwards lets a later claiminstance take the lock anew.
    droplock();
    lockedin.clear();
}

// This program counts as running even before it has claimed its lock, so its own name is answered
// without looking at the file.
bool instanceruns(const QString& instance) {
    if (instance == thisinstance())
        return true;
    // The name may come from a copy's header; with a slash in it, the lock file's path could lead
    // out of the folder.
    if (instance.isEmpty() || instance.contains(QLatin1Char('/')))
        return false;
    return lockheld(lockfile(instance));
}

QString recoveryfile(const QString& path) {
    return recoveryfolder() + QLatin1Char('/') + pathkey(path) + QLatin1Char('-') + thisinstance() +
           QStringLiteral(".recovery");
}

// Goes by names alone: copies of running programs and incomplete ones are listed too. leftcopies
// is the one that opens and sorts them out.
QStringList recoveryfiles(const QString& path) {
    const QDir folder(recoveryfolder());
    QStringList files;
    for (const QString& name : namedlike(folder, pathkey(path), QStringLiteral(".recovery"), QDir::Files))
        files.append(folder.filePath(name));
    return files;
}

fileresult writerecovery(const QString& path, const filestamp& stamp, std::string_view bytes) {
    if (const fileresult made = makefolder(); !made.ok)
        return made;
    // Claimed first: a copy is never seen without its running program's lock.
    claiminstance();
    const QByteArray head = header(path, stamp, bytes.size());
    return writeownfile(recoveryfile(path),
                        {std::string_view(head.constData(), std::size_t(head.size())), bytes}, 0600);
}

// For content that is produced in pieces. The size has to be known beforehand because the header,
// which states it, is written first.
fileresult writerecovery(const QString& path, const filestamp& stamp, std::size_t size,
                         const bytemaker& bytes) {
    if (const fileresult made = makefolder(); !made.ok)
        return made;
    claiminstance();
    const QByteArray head = header(path, stamp, size);
    return writeownfile(
        recoveryfile(path),
        [&](const std::function<bool(std::string_view)>& put) {
            // When the header is refused, bytes is not called at all.
            if (!put(std::string_view(head.constData(), std::size_t(head.size()))))
                return true;
            std::size_t given = 0;
            const bool made = bytes([&](std::string_view piece) {
                given += piece.size();
                return put(piece);
            });
            // A copy whose bytes are not as many as its head says would be taken for a broken one.
            return made && given == size;
        },
        0600);
}

// With headeronly, at most headerlimit bytes are asked for and content stays empty, which keeps
// listing cheap. Both ways demand an exact length: a header of 300 bytes that says "bytes 5000"
// needs a file of 5300, so a copy cut short is refused. After a failure copy may be partly filled.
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
    // The limit is raised by the header's share, so a file of exactly maxfilesize can still be
    // read back from its copy.
    fileresult read = readfilebytes(copyfile, copy.content, 0, maxfilesize + headerlimit);
    if (!read.ok)
        return read;
    // The header is looked for in the same first bytes as with headeronly, so a copy that is
    // listed isn't refused later for where its header ends.
    if (!parseheader(copy.content.view().substr(0, headerlimit), copy) ||
        copy.content.size() != copy.start + copy.size)
        return broken(copyfile);
    return {};
}

// Takes away this program's own copy of the path; removecopy takes whichever copy it is given,
// another program's too.
bool removerecovery(const QString& path) {
    return removefile(recoveryfile(path));
}

bool removecopy(const recoverycopy& copy) {
    return removefile(copy.copyfile);
}

// Copies of every path, oldest first, whether or not their program still runs. One that can't be
// read is passed over and stays in the folder.
std::vector<recoverycopy> recoverycopies() {
    std::vector<recoverycopy> copies;
    const QDir folder(recoveryfolder());
    for (const QString& name :
         namedlike(folder, QString(), QStringLiteral(".recovery"), QDir::Files | QDir::Hidden)) {
        recoverycopy copy;
        if (readrecovery(folder.filePath(name), copy, true).ok)
            copies.push_back(std::move(copy));
    }
    std::sort(copies.begin(), copies.end(),
              [](const recoverycopy& a, const recoverycopy& b) { return a.written < b.written; });
    return copies;
}

std::vector<recoverycopy> leftcopies(const QString& path) {
    std::vector<recoverycopy> left;
    const QDir folder(recoveryfolder());
    for (const QString& name : namedlike(folder, pathkey(path), QStringLiteral(".recovery"), QDir::Files)) {
        recoverycopy copy;
        if (!readrecovery(folder.filePath(name), copy, true).ok || copy.path != path)
            continue;
        // Copies of other running programs are left out. This program's own is named separately
        // because instanceruns would call it running and so hide it; a copy without an instance
        // has no owner to ask for.
        if (copy.instance.isEmpty() || copy.instance == thisinstance() || !instanceruns(copy.instance))
            left.push_back(std::move(copy));
    }
    // Newest first, the reverse of recoverycopies.
    std::sort(left.begin(), left.end(),
              [](const recoverycopy& a, const recoverycopy& b) { return a.written > b.written; });
    return left;
}

void removesettled(const QString& path, std::string_view bytes) {
    for (const recoverycopy& left : leftcopies(path)) {
        recoverycopy copy;
        // leftcopies read headers only, so the cheap size test comes before reading a whole copy
        // to compare it. This program's own copy stays even when its bytes are equal.
        if (left.instance != thisinstance() && left.size == bytes.size() &&
            readrecovery(left.copyfile, copy).ok && copy.bytes() == bytes)
            removecopy(copy);
    }
}

// Marks one path at a time as open in this program. The former mark goes first, so if the new one
// can't be made, no path is marked and false is returned. An empty path just gives up the mark and
// succeeds.
bool holdpath(const QString& path) {
    static std::mutex guard;
    static QString marked; // the mark this program made last
    const std::lock_guard<std::mutex> hold(guard);
    if (!marked.isEmpty())
        removefile(marked);
    marked.clear();
    if (path.isEmpty() || !makefolder().ok)
        return path.isEmpty();
    // The lock must come before the mark: heldelsewhere in another program removes a mark whose
    // instance holds no lock.
    claiminstance();
    const QString mark = markfile(path, thisinstance());
    if (!makeemptyfile(mark))
        return false;
    marked = mark;
    return true;
}

bool heldelsewhere(const QString& path) {
    const QDir folder(recoveryfolder());
    const QString key = pathkey(path);
    for (const QString& name :
         namedlike(folder, key + QLatin1Char('-'), QStringLiteral(".held"), QDir::Files)) {
        // Cut by length, as the host may contain dashes itself; the 5 is ".held". A name of 60
        // characters with a key of 40 leaves 14, as in "4711@my-pc.lan".
        const QString instance = name.mid(key.size() + 1, name.size() - key.size() - 1 - 5);
        if (instance == thisinstance())
            continue;
        // The search ends at the first running holder, so dead marks behind it stay until a later
        // call.
        if (instanceruns(instance))
            return true;
        // The mark of a program that ended without taking it away.
        removefile(folder.filePath(name));
    }
    return false;
}

fileresult copybeforeinplace(const QString& held, std::string_view bytes, inplacereason reason) {
    fileresult copied = writerecovery(held, stampof(held), bytes);
    if (copied.ok)
        return copied;
    // The system's error from writerecovery is kept and only the cause is replaced. Nothing here
    // has written to held, hence fileafter::old; recoverycopy names the place where the copy was
    // to go.
    copied.cause = filecause::norecovery;
    copied.after = fileafter::old;
    copied.inplace = reason;
    copied.recoverycopy = recoveryfile(held);
    return copied;
}

} // namespace handling
