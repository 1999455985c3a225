#include "FuzzTargets.h"
#include "Platform/Strings.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

// One libFuzzer binary per target: GLIMMET_FUZZ_TARGET names the entry point it drives.
namespace {
FuzzTargets::Entry entry = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Image plugins and text codecs want an application object, as in the program.
    static QCoreApplication app(*argc, *argv);
    // Messages are built from the string tables, as in the program.
    Strings::install();
    entry = FuzzTargets::find(GLIMMET_FUZZ_TARGET);
    if (!entry) {
        std::fprintf(stderr, "no fuzz target named %s\n", GLIMMET_FUZZ_TARGET);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return entry(data, size);
}
