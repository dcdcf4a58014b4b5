/*
 * Runs the registered benchmarks, or, given `--startup-child=<folder>` as the sole argument,
 * passes that folder to runStartupChild and exits with its result.
 */
#include <benchmark/benchmark.h>

#include <QtGui/QGuiApplication>
#include <QtCore/QStandardPaths>

#include <cstring>

int runStartupChild(const QString& folder);

int main(int argc, char** argv)
{
    // Set before anything asks for a standard path, so that writable locations resolve to Qt's
    // test folders, not the user's own.
    QStandardPaths::setTestModeEnabled(true);
    // The receipt benchmarks paint text: a window system, offscreen unless one is named.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    constexpr const char* kChild = "--startup-child=";
    // Must precede the benchmark library's parsing, which would report this flag as unrecognized
    // and exit with 1.
    if (argc == 2 && std::strncmp(argv[1], kChild, std::strlen(kChild)) == 0)
        return runStartupChild(QString::fromLocal8Bit(argv[1] + std::strlen(kChild)));
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
