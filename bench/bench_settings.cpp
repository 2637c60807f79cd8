// The settings file at sizes far beyond the few dozen lines the setup and the
// program write: the repeated sections and keys found (what every start asks
// for its message), the text split into lines alone beside it as the
// reference of one pass, and the start's reading of a file over the bounds,
// which is refused.
//
// Two shapes of text: a block pasted over and over (few names, many
// repeats) and one section of distinct keys (many names, none repeated).
// The counter "lines" is the size of the text read.
//
// Run: bench/bench_settings
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ini/IniFile.h"

namespace varnel {
namespace {

// `lines` lines of a block pasted again and again (a section and three keys).
std::string Pasted(long lines) {
    std::string text;
    for (long i = 0; i < lines; i += 4)
        text += "[Update]\nUpdateServerHost=prices" + std::to_string(i % 10) +
                ".example.com\nUpdateAccount=\nAllowPlainFTP=1\n";
    return text;
}

// One section of `lines` - 1 keys, each named once.
std::string Distinct(long lines) {
    std::string text = "[Notes]\n";
    for (long i = 1; i < lines; ++i) text += "Key" + std::to_string(i) + "=value " + std::to_string(i) + "\n";
    return text;
}

void BM_Repeats(benchmark::State& state, std::string (*make)(long)) {
    const IniFile ini = IniFile::Parse(make(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ini.Repeats());
    state.counters["lines"] = static_cast<double>(state.range(0));
}
BENCHMARK_CAPTURE(BM_Repeats, pasted, Pasted)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Repeats, distinct, Distinct)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The reference: the same texts split into lines, one pass.
void BM_Parse(benchmark::State& state, std::string (*make)(long)) {
    const std::string text = make(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(IniFile::Parse(text));
    state.counters["lines"] = static_cast<double>(state.range(0));
}
BENCHMARK_CAPTURE(BM_Parse, pasted, Pasted)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Parse, distinct, Distinct)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// `lines` comment lines of two bytes.
std::string Short(long lines) {
    std::string text;
    for (long i = 0; i < lines; ++i) text += ";\n";
    return text;
}

// A start's reading of a file of 100,000 lines: refused at once, by its
// bytes (the distinct keys: 2.5 MB, read no further than the bound) or by
// its lines (short lines: 200 KB).
void BM_LoadOverTheBounds(benchmark::State& state, std::string (*make)(long)) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("bench_settings_" + std::to_string(::getpid()) + ".ini");
    std::ofstream(file, std::ios::binary) << make(state.range(0));
    for (auto _ : state) {
        const IniFile ini = IniFile::Load(file.string());
        if (ini.ReadError() != SettingsTooLarge()) state.SkipWithError("the file was read");
    }
    std::filesystem::remove(file);
    state.counters["lines"] = static_cast<double>(state.range(0));
}
BENCHMARK_CAPTURE(BM_LoadOverTheBounds, distinct, Distinct)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadOverTheBounds, short_lines, Short)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varnel

BENCHMARK_MAIN();
