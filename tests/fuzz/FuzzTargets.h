#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The entry points the fuzzers drive (scripts/fuzz builds one libFuzzer binary per target)
// and the corpus replay test runs without libFuzzer: both go through the same code.
namespace FuzzTargets {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

struct Target
{
    const char* name;
    Entry entry;
};

const std::vector<Target>& all();
// Null when no target has that name.
Entry find(const char* name);

} // namespace FuzzTargets
