// Tests of the window: a QApplication for the whole test program, offscreen unless the caller
// chose a platform (xvfb-run for screenshots).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    int qt_argc = 1;
    QApplication aplicacion(qt_argc, argv);
    return RUN_ALL_TESTS();
}
