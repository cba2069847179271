// The main of the widget tests: the console's application object on the offscreen platform, so
// that windows are created, shown and drawn without a display, wherever the tests run.

#include "gui/common/ConsoleApplication.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ConsoleApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
