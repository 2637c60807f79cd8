#pragma once
// Marking a measurement that went wrong.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace varnel::bench {

// Marks the measurement as failed: "FAILED: " and `message` on its line of the report, and
// the message on the error output. The library's own SkipWithError is not used: the statistics
// over repetitions of the library this is built with (1.7) crash when repetitions were skipped.
inline void Fail(benchmark::State& state, const std::string& message) {
    std::fprintf(stderr, "FAILED: %s\n", message.c_str());
    state.SetLabel("FAILED: " + message);
}

}  // namespace varnel::bench
