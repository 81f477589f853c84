#pragma once

// What the fuzz targets and their seed generators share: a Qt application object, a private
// folder, and silence for the readers' warnings.
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace CorvaFuzz {

inline void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// For LLVMFuzzerInitialize: an application object and warnings silenced (millions of inputs
// would drown the findings). Returns a private folder that lives as long as the process.
inline QString setUpTarget()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static QTemporaryDir dir;
    qInstallMessageHandler(quiet);
    return dir.path();
}

// For a seed generator's main: the folder named by its one argument, created; empty after
// printing the usage when there is none.
inline QString seedFolder(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s <carpeta>\n", argv[0]);
        return {};
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    return folder;
}

} // namespace CorvaFuzz
