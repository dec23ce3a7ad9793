// Helper process for the os tests.
//   args <file> <arg>...   writes the arguments it received, each ended by a NUL byte
//   hold <name>            takes the instance lock, prints "locked" or "busy", waits for stdin EOF
//   probe <name>           prints "running" or "free" without taking the lock
//   folder <path>          takes the folder's work lock, prints "locked" or "busy", waits for stdin EOF
#include "platform/os/os.h"

#include <QFile>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    if (mode == QLatin1String("args")) {
        QByteArray out;
        for (int i = 3; i < argc; ++i) out.append(argv[i], qsizetype(std::strlen(argv[i]) + 1));
        const QString file = QString::fromLocal8Bit(argv[2]);
        QFile f(file + QStringLiteral(".part"));
        if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size()) return 1;
        f.close();
        return f.rename(file) ? 0 : 1;  // appears whole to the waiting test
    }
    const QString name = QString::fromLocal8Bit(argv[2]);
    if (mode == QLatin1String("hold")) {
        std::puts(os::acquireInstanceLock(name) == os::InstanceLock::Taken ? "locked" : "busy");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        return 0;
    }
    if (mode == QLatin1String("folder")) {
        std::puts(os::lockFolder(name) == os::FolderLock::Taken ? "locked" : "busy");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        return 0;
    }
    if (mode == QLatin1String("probe")) {
        std::puts(os::instanceRunning(name) ? "running" : "free");
        return 0;
    }
    return 2;
}
