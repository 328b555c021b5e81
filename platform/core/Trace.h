#pragma once
// The run's event stream: scene loads, preference writes, log lines, ads, URLs, shares, toasts,
// sounds, characters hurt and quitting. The headless runner writes it as JSON Lines
// (docs/trace.md); tests read it back. Emitting costs nothing when no one listens.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace rc {

using TraceValue = std::variant<std::int64_t, double, bool, std::string>;

struct TraceEvent {
    double t = 0;           // game time
    std::int64_t frame = 0; // frame number
    std::string kind;
    std::vector<std::pair<std::string, TraceValue>> fields;

    const TraceValue* field(const std::string& name) const;
    // The field as text ("" when absent): numbers in their shortest form.
    std::string text(const std::string& name) const;
};

class Trace {
public:
    using Listener = std::function<void(const TraceEvent&)>;

    // Every listener sees every event, in the order of emission.
    void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    bool listening() const { return !listeners_.empty(); }

    void setClock(std::function<double()> time, std::function<std::int64_t()> frame) {
        time_ = std::move(time);
        frame_ = std::move(frame);
    }

    void emit(std::string kind, std::vector<std::pair<std::string, TraceValue>> fields = {});

private:
    std::vector<Listener> listeners_;
    std::function<double()> time_;
    std::function<std::int64_t()> frame_;
};

// One line of JSON for an event: {"t":..,"frame":..,"kind":..,<fields>}.
std::string toJsonLine(const TraceEvent& event);

} // namespace rc
