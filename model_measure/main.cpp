#include "model_browser_window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    model_measure::ModelBrowserWindow window;
    window.show();
    return QApplication::exec();
}
