// Runs a test program headless: the window tests need a QApplication, and the
// offscreen platform needs no display.
#include <gtest/gtest.h>
#include <QApplication>
#include <QStandardPaths>

#include <cstdlib>

int main(int argc, char* argv[]) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);  // lunvarre's remembered code page goes to a test folder
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
