// Renders the About and the watercraft window into FOLDER/about.png and FOLDER/boattip.png.
// Meant for the offscreen platform: QT_QPA_PLATFORM=offscreen quorvel_infoshot docs

#include "infowindows/infowindows.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <cstdio>

// Shows each window in turn, saves a picture of it and closes it, stopping at the first failed
// save; returns 2 for a wrong call, 1 for a failed save.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: quorvel_infoshot ORDNER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const struct {
        QWidget* (*show)();
        const char* file;
    } shots[] = {{infowindows::showabout, "about.png"}, {infowindows::showboattip, "boattip.png"}};
    for (const auto& shot : shots) {
        QWidget* w = shot.show();
        // No event loop runs here, so events pending after the show are handled now, before the
        // grab.
        QApplication::processEvents();
        const QString path = folder.filePath(shot.file);
        // The folder must exist already: save does not create it.
        if (!w->grab().save(path)) {
            std::fprintf(stderr, "Fehler beim schreiben von %s.\n", qPrintable(path));
            return 1;
        }
        w->close();
    }
    return 0;
}
