#pragma once
// Per-iteration timings of a benchmark, reported as counters that scripts/bench.sh reads:
// median_us, p99_us and worst_us. Use with UseManualTime(): add() sets the iteration's time.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstddef>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// The sample below which a share p (0..1) of the samples lie; p = 1 is the slowest.
inline double percentile(std::vector<double> samples, double p) {
    if (samples.empty()) {
        return 0;
    }
    auto at =
        samples.begin() + static_cast<std::ptrdiff_t>(p * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), at, samples.end());
    return *at;
}

class Samples {
public:
    // Records one timed iteration of state.
    void add(benchmark::State& state, double us) {
        state.SetIterationTime(us * 1e-6);
        samples_.push_back(us);
    }
    std::size_t size() const { return samples_.size(); }

    void report(benchmark::State& state) const {
        state.counters["median_us"] = percentile(samples_, 0.5);
        state.counters["p99_us"] = percentile(samples_, 0.99);
        state.counters["worst_us"] = percentile(samples_, 1.0);
    }

private:
    std::vector<double> samples_;
};

// Times one call of f as an iteration of state.
template <class F> void timed(benchmark::State& state, Samples& samples, F&& f) {
    const auto t0 = Clock::now();
    f();
    samples.add(state, micros(Clock::now() - t0));
}

} // namespace bench
