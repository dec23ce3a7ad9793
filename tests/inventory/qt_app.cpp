// One QApplication for the tests (offscreen unless a platform is chosen).
#include <gtest/gtest.h>

#include <QApplication>

namespace {
// Test environment: SetUp runs once before all tests and makes the QApplication; TearDown deletes
// it after them.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // These are static because QApplication keeps its argc and argv references for its whole
        // life.
        static int argc = 1;
        static char name[] = "inventory_tests";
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

// This registers at static initialisation, before main; gtest owns the environment from then on.
const auto* env = ::testing::AddGlobalTestEnvironment(new QtEnvironment);
}  // namespace
