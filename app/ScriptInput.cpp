#include "app/ScriptInput.h"

#include "platform/core/Log.h"

namespace rc {

std::string PendingScriptInput::click(const std::string& path, GameObject&) {
    log_.info("click " + path + ": the UI is not built yet");
    return "";
}

std::string PendingScriptInput::press(const std::string& name) {
    log_.info("press " + name + ": the input system is not built yet");
    return "";
}

std::string PendingScriptInput::stick(const std::string& tag, float, float) {
    log_.info("stick " + tag + ": the UI is not built yet");
    return "";
}

std::string PendingScriptInput::axis(const std::string& name, float) {
    log_.info("axis " + name + ": the input system is not built yet");
    return "";
}

std::string PendingScriptInput::tap(float, float) {
    log_.info("tap: the UI is not built yet");
    return "";
}

std::optional<std::string> PendingScriptInput::text(GameObject&) {
    return std::nullopt;
}

} // namespace rc
