// Test programs that draw: fonts need a QGuiApplication, one for the whole test program,
// offscreen unless the caller chose a platform.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    int qt_argc = 1;
    QGuiApplication aplicacion(qt_argc, argv);
    return RUN_ALL_TESTS();
}
