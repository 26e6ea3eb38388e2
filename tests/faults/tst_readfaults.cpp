// Files that are hostile or cannot be read: no crash, no hang, every line kept where the file
// reads, and nothing changed, with the cause named, where it does not.
#include "faulttools.h"

#include "handling/fileio.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace faults;

class tst_readfaults : public QObject {
    Q_OBJECT

private slots:
    void hostilecontent_data();
    void hostilecontent();
    void unreadable_data();
    void unreadable();
    void specialfiles_data();
    void specialfiles();
    void limits_data();
    void limits();
    void sparsefiles_data();
    void sparsefiles();
    void outofmemory();
    void noreadpermission();
    void encodings_data();
    void encodings();

private:
    QTemporaryDir dir;
};

void tst_readfaults::hostilecontent_data() {
    QTest::addColumn<QByteArray>("bytes");
    QByteArray noise(1 << 20, '\0');
    QRandomGenerator random(7);
    for (char& c : noise)
        c = char(random.bounded(256));
    QTest::newRow("binary noise") << noise;
    QByteArray oneline = "ADMIRAL  1650.0";
    while (oneline.size() < 10 * 1024 * 1024)
        oneline += " 0.55";
    QTest::newRow("10 MB single line") << oneline;
    QTest::newRow("10 MB single token") << QByteArray(10 * 1024 * 1024, 'A');
    QTest::newRow("200,000 lines") << generatedfile(200000);
    QTest::newRow("NUL bytes") << QByteArray("ADMIRAL\0 1650.0 \0\r\n;\0\r\n\0\0\0\r\n\0", 25);
    QTest::newRow("only terminators") << QByteArray("\r\n\r\n\n\r\r\n\r");
    QTest::newRow("empty file") << QByteArray();
}

void tst_readfaults::hostilecontent() {
    QFETCH(QByteArray, bytes);
    const QString path = dir.filePath(QStringLiteral("hostile.cfg"));
    QVERIFY(writefile(path, bytes));

    recordingview view;
    handling::handlingdata data;
    QVERIFY(handling::loadfile(data, path, view));
    // The line store holds the file byte for byte, each line with its own end.
    QCOMPARE(QByteArray::fromStdString(handling::filebytes(data)), bytes);
    const QByteArray lines = normalized(bytes);
    int vehicles = 0;
    for (const QByteArray& line : lines.split('\n'))
        if (line.size() > 1 && !QByteArray(";%!$").contains(line.front()))
            ++vehicles;
    QCOMPARE(data.carcount(), vehicles);
    QCOMPARE(view.carlist.size(), vehicles);

    // What was read is written back as it was and read again, line for line.
    recordingsink sink;
    const QString saved = dir.filePath(QStringLiteral("saved.cfg"));
    QVERIFY(handling::savefile(data, saved, sink));
    QVERIFY(sink.failures.empty());
    QCOMPARE(filecontent(saved), bytes);
    handling::handlingdata again;
    QVERIFY(handling::loadfile(again, saved, view));
    QCOMPARE(again.linecount(), data.linecount());
    QCOMPARE(again.carcount(), data.carcount());
    QCOMPARE(QByteArray::fromStdString(handling::filebytes(again)), filecontent(saved));
}

void tst_readfaults::unreadable_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<handling::filecause>("cause");
    QTest::newRow("missing file") << "missing.cfg" << handling::filecause::nofile;
    QTest::newRow("missing folder") << "missing/handling.cfg" << handling::filecause::nofolder;
    QTest::newRow("a file as folder") << "plain.cfg/handling.cfg" << handling::filecause::nofolder;
    QTest::newRow("a folder") << "folder" << handling::filecause::isfolder;
    QTest::newRow("empty path") << "" << handling::filecause::noname;
}

void tst_readfaults::unreadable() {
    QFETCH(QString, name);
    QFETCH(handling::filecause, cause);
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("folder")));
    QVERIFY(writefile(dir.filePath(QStringLiteral("plain.cfg")), "A 1\r\n"));
    recordingview view;
    handling::handlingdata data;
    QVERIFY(handling::loadfile(data, QStringLiteral(QUORVEL_EXAMPLES "/handling.cfg"), view));
    data.setcell(0, 2, "scratch");
    const QByteArray before = snapshot(data);
    view.forget();
    const QString path = name.isEmpty() ? QString() : dir.filePath(name);
    handling::fileresult result;
    QVERIFY(!handling::loadfile(data, path, view, result));
    QCOMPARE(result.error, QFileDevice::ReadError);
    QVERIFY(!result.errorstring.isEmpty());
    QCOMPARE(result.cause, cause);
    QVERIFY(view.untouched());
    QCOMPARE(snapshot(data), before);
}

void tst_readfaults::specialfiles_data() {
    QTest::addColumn<QString>("path"); // "fifo", "socket" and the links are made in the test's folder
    QTest::addColumn<int>("exitcode");
    QTest::newRow("FIFO") << "fifo" << 1;
    QTest::newRow("link to a FIFO") << "fifolink" << 1;
    QTest::newRow("socket") << "socket" << 1;
    QTest::newRow("/dev/zero") << "/dev/zero" << 1;
    QTest::newRow("/dev/urandom") << "/dev/urandom" << 1;
    QTest::newRow("/dev/null") << "/dev/null" << 1;
    QTest::newRow("link to a file") << "filelink" << 0;
}

// In a child, so that a read that blocks or grows without end fails the test instead of hanging
// or ending it.
void tst_readfaults::specialfiles() {
    QFETCH(QString, path);
    QFETCH(int, exitcode);
    const QDir here(dir.path());
    const QByteArray fifo = QFile::encodeName(here.filePath(QStringLiteral("fifo")));
    if (!QFileInfo::exists(here.filePath(QStringLiteral("fifo")))) {
        QVERIFY(::mkfifo(fifo.constData(), 0644) == 0);
        QVERIFY(
            QFile::link(here.filePath(QStringLiteral("fifo")), here.filePath(QStringLiteral("fifolink"))));
        QVERIFY(writefile(here.filePath(QStringLiteral("plain.cfg")), "A 1\r\n"));
        QVERIFY(QFile::link(here.filePath(QStringLiteral("plain.cfg")),
                            here.filePath(QStringLiteral("filelink"))));
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray socketpath = QFile::encodeName(here.filePath(QStringLiteral("socket")));
        QVERIFY(socket >= 0 && std::size_t(socketpath.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, socketpath.constData(), std::size_t(socketpath.size()));
        QVERIFY(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
        ::close(socket);
    }
    const QString target = path.startsWith(QLatin1Char('/')) ? path : here.filePath(path);
    QVERIFY(writefile(here.filePath(QStringLiteral("good.cfg")),
                      filecontent(QStringLiteral(QUORVEL_EXAMPLES "/handling.cfg"))));
    const helperresult result =
        runhelper({QStringLiteral("load"), here.filePath(QStringLiteral("good.cfg")), target}, false);
    QCOMPARE(result.exitcode, exitcode);
    if (exitcode == 1)
        QCOMPARE(result.output, failureline(target, handling::filecause::notregular));
}

void tst_readfaults::limits_data() {
    // The file is unit, count times over.
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("fits");
    const int lines = int(handling::maxlines), vehicles = int(handling::maxvehiclelines);
    const int longest = int(handling::maxlinesize);
    QTest::newRow("10,000,000 empty lines") << QByteArray("\n") << lines << true;
    QTest::newRow("10,000,001 empty lines") << QByteArray("\n") << lines + 1 << false;
    QTest::newRow("10,000,001 lone CRs") << QByteArray("\r") << lines + 1 << false;
    QTest::newRow("1,000,000 vehicle lines") << QByteArray("a\t1\r\n") << vehicles << true;
    QTest::newRow("1,000,001 vehicle lines") << QByteArray("a\t1\r\n") << vehicles + 1 << false;
    QTest::newRow("1,000,001 comment lines") << QByteArray(";\r\n") << vehicles + 1 << true;
    QTest::newRow("a line of 16 MiB") << QByteArray("A") << longest << true;
    QTest::newRow("a line of 16 MiB and 1 byte") << QByteArray("A") << longest + 1 << false;
    QTest::newRow("a comment of 16 MiB and 1 byte") << QByteArray(";") << longest + 1 << false;
}

void tst_readfaults::limits() {
    QFETCH(QByteArray, unit);
    QFETCH(int, count);
    QFETCH(bool, fits);
    const QString path = dir.filePath(QStringLiteral("limit.cfg"));
    QVERIFY(writefile(path, unit.repeated(count)));
    recordingview view;
    handling::handlingdata data;
    QVERIFY(handling::loadfile(data, QStringLiteral(QUORVEL_EXAMPLES "/handling.cfg"), view));
    const QByteArray before = snapshot(data);
    view.forget();
    handling::fileresult result;
    const bool read = handling::loadfile(data, path, view, result);
    QFile::remove(path);
    if (fits) {
        QVERIFY2(read, qPrintable(result.errorstring));
        const bool oneline = !unit.contains('\n') && !unit.contains('\r');
        QCOMPARE(data.linecount(), oneline ? 1 : count);
        return;
    }
    QVERIFY(!read);
    QCOMPARE(result.cause, handling::filecause::toolarge);
    QVERIFY(view.untouched());
    QCOMPARE(snapshot(data), before);
}

void tst_readfaults::sparsefiles_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("fits");
    // Comment lines of 1 KiB up to the size, so only the size can be over a limit.
    QTest::newRow("256 MiB") << qint64(handling::maxfilesize) << true;
    QTest::newRow("256 MiB and 1 byte") << qint64(handling::maxfilesize) + 1 << false;
    // Beyond what 32-bit offsets reach: a line this long once overran the row's buffer.
    QTest::newRow("4 GiB and 1 byte") << (qint64(4) << 30) + 1 << false;
}

void tst_readfaults::sparsefiles() {
    QFETCH(qint64, size);
    QFETCH(bool, fits);
    const QString path = dir.filePath(QStringLiteral("large.cfg"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (fits) {
            const QByteArray line = ";" + QByteArray(1021, 'x') + "\r\n";
            for (qint64 at = 0; at < size; at += line.size())
                QVERIFY(file.write(line) == line.size());
        }
        // Past the end, a hole: the file takes no room on the disk.
        QVERIFY(file.resize(size));
    }
    recordingview view;
    handling::handlingdata data;
    handling::fileresult result;
    const bool read = handling::loadfile(data, path, view, result);
    QFile::remove(path);
    QCOMPARE(read, fits);
    if (fits)
        QCOMPARE(data.linecount(), int(size / 1024));
    else
        QCOMPARE(result.cause, handling::filecause::toolarge);
}

// An allocation failure for real: the child reads with only a little address space to spare.
void tst_readfaults::outofmemory() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer reserves address space beyond any small limit");
#endif
    const QString good = dir.filePath(QStringLiteral("good.cfg"));
    const QString big = dir.filePath(QStringLiteral("big.cfg"));
    QVERIFY(writefile(good, filecontent(QStringLiteral(QUORVEL_EXAMPLES "/handling.cfg"))));
    QVERIFY(writefile(big, generatedfile(100000)));
    // 24 MiB holds the 13 MB of bytes but not the rows: the read fails half-way through them.
    const helperresult result =
        runhelper({QStringLiteral("loadlimited"), good, big, QStringLiteral("24")}, false);
    QCOMPARE(result.output, failureline(big, handling::filecause::outofmemory));
    QCOMPARE(result.exitcode, 1);
}

void tst_readfaults::noreadpermission() {
    skipunlessunprivileged();
    const QString locked = dir.filePath(QStringLiteral("locked.cfg"));
    const QString good = dir.filePath(QStringLiteral("good.cfg"));
    QVERIFY(writefile(locked, "ADMIRAL  1650.0\r\n"));
    QVERIFY(writefile(good, filecontent(QStringLiteral(QUORVEL_EXAMPLES "/handling.cfg"))));
    QVERIFY(::chmod(QFile::encodeName(locked).constData(), 0200) == 0);
    QVERIFY(::chmod(QFile::encodeName(good).constData(), 0644) == 0);
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    // The helper reads the good file first, then must refuse the locked one with nothing changed.
    const helperresult result = runhelper({QStringLiteral("load"), good, locked}, true);
    QCOMPARE(result.exitcode, 1);
    QCOMPARE(result.output, failureline(locked, handling::filecause::denied));
}

namespace {

// text, ASCII, in UTF-16 or UTF-32 of either byte order.
QByteArray widened(const QByteArray& text, int width, bool bigendian) {
    QByteArray out;
    for (char c : text) {
        QByteArray unit(width, '\0');
        unit[bigendian ? width - 1 : 0] = c;
        out += unit;
    }
    return out;
}

} // namespace

void tst_readfaults::encodings_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<handling::filecause>("cause");
    QTest::addColumn<QStringList>("vehicles"); // where it reads
    const QByteArray text = "; Fahrzeuge\r\nADMIRAL\t1650.0 2.2 5.0\r\nlandstal 1200.0\r\n";
    using handling::filecause;
    QTest::newRow("UTF-16LE with its mark")
        << "\xFF\xFE" + widened(text, 2, false) << filecause::utf16 << QStringList();
    QTest::newRow("UTF-16BE with its mark")
        << "\xFE\xFF" + widened(text, 2, true) << filecause::utf16 << QStringList();
    QTest::newRow("UTF-16LE without a mark") << widened(text, 2, false) << filecause::utf16 << QStringList();
    QTest::newRow("UTF-16BE without a mark") << widened(text, 2, true) << filecause::utf16 << QStringList();
    QTest::newRow("UTF-16 mark alone") << QByteArray("\xFF\xFE") << filecause::utf16 << QStringList();
    QTest::newRow("UTF-32LE with its mark")
        << QByteArray("\xFF\xFE\0\0", 4) + widened(text, 4, false) << filecause::utf32 << QStringList();
    QTest::newRow("UTF-32BE with its mark")
        << QByteArray("\0\0\xFE\xFF", 4) + widened(text, 4, true) << filecause::utf32 << QStringList();
    QTest::newRow("UTF-32LE without a mark") << widened(text, 4, false) << filecause::utf32 << QStringList();
    // A UTF-8 mark stays in front of the first line and is no part of it.
    const QStringList both{QStringLiteral("ADMIRAL"), QStringLiteral("landstal")};
    QTest::newRow("UTF-8 mark before a comment") << "\xEF\xBB\xBF" + text << filecause::none << both;
    QTest::newRow("UTF-8 mark before a vehicle")
        << "\xEF\xBB\xBF" + text.mid(text.indexOf('\n') + 1) << filecause::none << both;
    QTest::newRow("UTF-8 mark alone") << QByteArray("\xEF\xBB\xBF") << filecause::none << QStringList();
    // NUL bytes here and there are no UTF-16.
    QTest::newRow("a few NUL bytes") << QByteArray("ADMIRAL 1650.0\0 2.0\r\n;\0\0\r\n", 26) << filecause::none
                                     << QStringList{QStringLiteral("ADMIRAL")};
}

void tst_readfaults::encodings() {
    QFETCH(QByteArray, bytes);
    QFETCH(handling::filecause, cause);
    QFETCH(QStringList, vehicles);
    const QString path = dir.filePath(QStringLiteral("encoded.cfg"));
    QVERIFY(writefile(path, bytes));
    recordingview view;
    handling::handlingdata data;
    QVERIFY(handling::loadfile(data, QStringLiteral(QUORVEL_EXAMPLES "/handling.cfg"), view));
    const QByteArray before = snapshot(data);
    view.forget();
    handling::fileresult result;
    const bool read = handling::loadfile(data, path, view, result);
    QCOMPARE(result.cause, cause);
    if (cause != handling::filecause::none) {
        QVERIFY(!read);
        QVERIFY(view.untouched());
        QCOMPARE(snapshot(data), before);
        return;
    }
    QVERIFY(read);
    QStringList listed;
    for (const std::string& id : view.carlist)
        listed << QString::fromStdString(id);
    QCOMPARE(listed, vehicles);
    QVERIFY(!data.fileline(1).empty() || bytes.size() <= 3);
    QVERIFY(data.fileline(1).substr(0, 3) != "\xEF\xBB\xBF");
    // Saved unedited, the file comes back as it was, the mark and all.
    recordingsink sink;
    const QString saved = dir.filePath(QStringLiteral("saved.cfg"));
    QVERIFY(handling::savefile(data, saved, sink));
    QCOMPARE(filecontent(saved), bytes);
    if (data.carcount() > 0) {
        data.setcell(1, 2, "1700.0");
        QVERIFY(handling::savefile(data, saved, sink));
        QCOMPARE(filecontent(saved).left(3), bytes.left(3));
        handling::handlingdata again;
        QVERIFY(handling::loadfile(again, saved, view));
        QCOMPARE(again.cell(1, 2), std::string_view("1700.0"));
        QCOMPARE(again.carcount(), data.carcount());
    }
}

QTEST_GUILESS_MAIN(tst_readfaults)
#include "tst_readfaults.moc"
