// What every benchmark program shares: a scratch folder that lives as long as the run, the
// program folder laid out inside it, and a main that runs without a display by itself.
#pragma once

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>

namespace bench {

inline QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A file of the program folder ("prog") inside the scratch folder.
inline QString programFile(const QString& name) { return QDir(folder().path()).filePath("prog/" + name); }

// The mean time of `work` over a few runs, in seconds.
template <typename Work>
double meanSeconds(Work&& work, int runs = 5)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < runs; ++i)
        work();
    return double(t.nsecsElapsed()) / 1e9 / runs;
}

// Runs the benchmarks the command line asks for, offscreen unless a platform is named, then
// `closeAll` (the databases the benchmarks left open) before the scratch folder goes.
inline int runOffscreen(int argc, char** argv, const std::function<void()>& closeAll = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (closeAll)
        closeAll();
    return 0;
}

}  // namespace bench
