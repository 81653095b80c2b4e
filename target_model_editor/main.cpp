#include "target_model_window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TargetModelWindow window;
    window.show();
    return QApplication::exec();
}
