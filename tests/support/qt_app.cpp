// One QApplication for the widget tests of an executable (offscreen unless a platform is
// chosen). The executable names it through ECOLE_TEST_NAME, which becomes the application
// name that message titles fall back on.
#include <gtest/gtest.h>

#include <QApplication>

#ifndef ECOLE_TEST_NAME
#error "ECOLE_TEST_NAME names the test executable (see ecole_test_qt_app)"
#endif

namespace {
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = ECOLE_TEST_NAME;
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
    }
    void TearDown() override
    {
        delete app_;
        app_ = nullptr;
    }

private:
    QApplication* app_ = nullptr;
};

const auto* env = ::testing::AddGlobalTestEnvironment(new QtEnvironment);
}  // namespace
