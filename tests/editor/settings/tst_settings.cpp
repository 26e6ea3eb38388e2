// The settings file of the recent files, the zoom and the table: used only where it is a regular file or
// a link to one; what is kept there reads back as written.
#include "editor/settings/recent.h"
#include "editor/settings/settings.h"
#include "editor/settings/zoom.h"
#include "tests/support/unprivileged.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

class tst_settings : public QObject {
    Q_OBJECT

private slots:
    void init();
    void settingsfile_data();
    void settingsfile();
    void tablelayout();

private:
    std::unique_ptr<QTemporaryDir> settingsdir;
};

namespace {

// What the calls between its making and text() write to stderr.
class stderrcapture {
public:
    stderrcapture() : saved(::dup(2)) {
        log.open();
        std::fflush(stderr);
        ::dup2(log.handle(), 2);
    }
    ~stderrcapture() { restore(); }
    QString text() {
        restore();
        log.seek(0);
        return QString::fromLocal8Bit(log.readAll());
    }

private:
    void restore() {
        if (saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
        saved = -1;
    }
    QTemporaryFile log;
    int saved;
};

} // namespace

void tst_settings::init() {
    // A folder of its own for each row: the program says each file it leaves alone once a run.
    settingsdir = std::make_unique<QTemporaryDir>();
    QVERIFY(settingsdir->isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settingsdir->path()));
}

void tst_settings::settingsfile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("used"); // read and written through
    QTest::newRow("FIFO") << "fifo" << false;
    QTest::newRow("link to a FIFO") << "fifolink" << false;
    QTest::newRow("link to a device") << "devicelink" << false;
    QTest::newRow("dangling link") << "dangling" << false;
    QTest::newRow("link to a regular file") << "filelink" << true;
}

// The settings file is read only where it is a regular file, which would otherwise block start-up
// (a FIFO), and written only to one: whatever else a link points at stays as it is.
void tst_settings::settingsfile() {
    QFETCH(QString, kind);
    QFETCH(bool, used);
    const QDir folder(settingsdir->path());
    QVERIFY(folder.mkpath(QStringLiteral("quorvel")));
    const QString file = folder.filePath(QStringLiteral("quorvel/quorvel.conf"));
    const QString target = folder.filePath(kind == QLatin1String("devicelink") ? QStringLiteral("device")
                                           : kind == QLatin1String("filelink") ? QStringLiteral("real.conf")
                                                                               : QStringLiteral("fifo"));
    const QByteArray targetname = QFile::encodeName(target);
    if (kind == QLatin1String("devicelink")) {
        if (!isroot())
            QSKIP("making a device node needs root");
        QVERIFY(::mknod(targetname.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0);
    } else if (kind == QLatin1String("filelink")) {
        QFile real(target);
        QVERIFY(real.open(QIODevice::WriteOnly) && real.write("[recent]\nfiles=/daten/alt.cfg\n") > 0);
    } else if (kind != QLatin1String("dangling")) {
        QVERIFY(::mkfifo(targetname.constData(), 0644) == 0);
    }
    QVERIFY(kind == QLatin1String("fifo") ? QFile::rename(target, file) : QFile::link(target, file));
    const QString pointed = kind == QLatin1String("fifo") ? file : target;
    struct stat before {};
    ::lstat(QFile::encodeName(pointed).constData(), &before);

    stderrcapture said;
    QCOMPARE(editor::recentmenu::files(),
             used ? QStringList{QStringLiteral("/daten/alt.cfg")} : QStringList());
    editor::recentmenu menu;
    menu.add(QStringLiteral("/daten/neu.cfg"));
    QCOMPARE(editor::recentmenu::files(),
             used ? (QStringList{QStringLiteral("/daten/neu.cfg"), QStringLiteral("/daten/alt.cfg")})
                  : QStringList());
    // The zoom is kept in the same file, under the same rule.
    editor::choosezoom(175);
    QCOMPARE(editor::startzoom(), used ? 175 : editor::desktopzoom(QApplication::font().pointSizeF()));
    // The table's layout too: read back where the file is used, else the table as first opened.
    editor::keptlayout layout;
    layout.size = QSize(1210, 640);
    layout.widths = {80, 0, 132};
    layout.sortcolumn = 2;
    layout.sortorder = Qt::DescendingOrder;
    editor::settablelayout(layout);
    const editor::keptlayout back = editor::tablelayout();
    const editor::keptlayout expected = used ? layout : editor::keptlayout();
    QCOMPARE(back.size, expected.size);
    QCOMPARE(back.widths, expected.widths);
    QCOMPARE(back.sortcolumn, expected.sortcolumn);
    QCOMPARE(back.sortorder, expected.sortorder);
    // A file left alone is said once, however often it is asked for.
    QCOMPARE(said.text().count(QStringLiteral("ist keine gewöhnliche Datei")), used ? 0 : 1);
    QCOMPARE(QFileInfo(file).isSymLink(), kind != QLatin1String("fifo"));
    struct stat after {};
    const bool exists = ::lstat(QFile::encodeName(pointed).constData(), &after) == 0;
    QCOMPARE(exists, kind != QLatin1String("dangling"));
    if (exists && !used) {
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_rdev, before.st_rdev);
    }
}

// A new file reads as the program's defaults; a kept layout reads back from disk, not only from
// this process's cache, and a hand-edited order that is neither reads as ascending.
void tst_settings::tablelayout() {
    QCOMPARE(editor::zoom(), 0);
    QVERIFY(editor::recentfiles().isEmpty());
    const editor::keptlayout first = editor::tablelayout();
    QCOMPARE(first.size, QSize(900, 480));
    QVERIFY(first.widths.isEmpty());
    QCOMPARE(first.sortcolumn, -1);
    QCOMPARE(first.sortorder, Qt::AscendingOrder);

    editor::keptlayout layout;
    layout.widths = {120, 64};
    layout.kindwidths[1] = {90, 0, 40};
    layout.sortcolumn = 0;
    layout.sortorder = Qt::DescendingOrder;
    editor::settablelayout(layout);
    QFile stored(QDir(settingsdir->path()).filePath(QStringLiteral("quorvel/quorvel.conf")));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QByteArray text = stored.readAll();
    QVERIFY2(text.contains("sortorder=1"), text.constData());
    QVERIFY2(text.contains("boatwidths=90, 0, 40"), text.constData());
    stored.close();
    QVERIFY(stored.open(QIODevice::WriteOnly | QIODevice::Truncate));
    stored.write(text.replace("sortorder=1", "sortorder=17"));
    stored.close();
    const editor::keptlayout back = editor::tablelayout();
    QCOMPARE(back.widths, layout.widths);
    QCOMPARE(back.kindwidths, layout.kindwidths);
    QCOMPARE(back.sortcolumn, 0);
    QCOMPARE(back.sortorder, Qt::AscendingOrder);
}

QTEST_MAIN(tst_settings)
#include "tst_settings.moc"
