#include "editor/gui.h"
#include "handling/handlingdata.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    handling::handlingdata data;
    editor::gui window(data);
    window.load();
    window.show();
    return app.exec();
}
