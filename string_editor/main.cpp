#include "pnameform.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    string_editor::Pnameform window;
    window.show();
    return QApplication::exec();
}
