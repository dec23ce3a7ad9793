// The QApplication of a test executable whose tests make one only when they need widgets.
#pragma once

#include <QApplication>

namespace testsupport {

inline void ensureGuiApplication(const char* executable)
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(executable), nullptr};
    new QApplication(argc, argv);
}

}  // namespace testsupport
