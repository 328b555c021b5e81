// One preference write through the SQLite store, as the game makes it (a coin change: one key
// rewritten, or a new level key): 10,000 in a row, as play makes them between two scene loads.
// Budget: the slowest of them under 1 ms, so that no write stalls a frame (p99 under 1 ms too),
// on a quiet machine. Each write is also told apart by what held it up, from the thread's own
// context switches: a write that blocked (waited for the disk or a lock) is the store's doing;
// one that was preempted is the machine's (another process took the core).

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/SqlitePreferenceStore.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "rc-prefs-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        path = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

double percentile(std::vector<double>& samples, double p) {
    auto at =
        samples.begin() + static_cast<std::ptrdiff_t>(p * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), at, samples.end());
    return *at;
}

// range(0): 0 = the same key each time ("Score"), 1 = a new key each time ("Level<N>").
void PreferenceWrite(benchmark::State& state) {
    ScratchDir dir;
    rc::Trace trace;
    rc::Log log(trace);
    rc::Preferences prefs(rc::SqlitePreferenceStore::inDirectory(dir.path), trace, log);
    const bool newKeys = state.range(0) == 1;
    std::vector<double> micros;
    int blocked = 0;
    int preempted = 0;
    double slowestUnpreempted = 0;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    int n = 0;
    for (auto _ : state) {
        std::string key = newKeys ? "Level" + std::to_string(n) : std::string("Score");
        rusage before{}, after{};
        getrusage(RUSAGE_THREAD, &before);
        auto start = std::chrono::steady_clock::now();
        prefs.setInt(key, n);
        auto end = std::chrono::steady_clock::now();
        getrusage(RUSAGE_THREAD, &after);
        const double us = std::chrono::duration<double, std::micro>(end - start).count();
        micros.push_back(us);
        blocked += after.ru_nvcsw != before.ru_nvcsw;
        const bool wasPreempted = after.ru_nivcsw != before.ru_nivcsw;
        preempted += wasPreempted;
        if (!wasPreempted) {
            slowestUnpreempted = std::max(slowestUnpreempted, us);
        }
        ++n;
    }
    if (prefs.unsavedCount() != 0) {
        state.SkipWithError("writes did not reach the store");
        return;
    }
    double p50 = percentile(micros, 0.50);
    double p99 = percentile(micros, 0.99);
    double worst = *std::max_element(micros.begin(), micros.end());
    state.counters["p50_us"] = p50;
    state.counters["p99_us"] = p99;
    state.counters["max_us"] = worst;
    state.counters["blocked"] = blocked;
    state.counters["preempted"] = preempted;
    state.counters["max_unpreempted_us"] = slowestUnpreempted;
    std::printf("%s: %zu writes, p50 %.1f us, p99 %.1f us, slowest %.1f us (budget 1000 us: %s); "
                "%d blocked, %d preempted (the slowest of the others %.1f us)\n",
                newKeys ? "new key" : "same key", micros.size(), p50, p99, worst,
                worst < 1000 ? "ok" : "OVER", blocked, preempted, slowestUnpreempted);
}
BENCHMARK(PreferenceWrite)->Arg(0)->Arg(1)->Iterations(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
