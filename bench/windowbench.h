// The main of a benchmark that drives the trainer's windows: offscreen,
// with the modules of this build, ratios printed after the table.
#pragma once

#include "ratio.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace bench {

inline int runWindowBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The modules are built beside the programs, not beside the benchmarks.
    if (qEnvironmentVariableIsEmpty("LEXORIN_MODULE_PATH"))
        qputenv("LEXORIN_MODULE_PATH", LEXORIN_BIN_DIR);
    // The offscreen platform's chatter would drown the table.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printRatios();
    return 0;
}

} // namespace bench
