#pragma once
// The player-side commands of a script, as the platform carries them out: buttons, joysticks,
// standard input, pointer taps, and reading a UI text back. The runner resolves paths and
// checks the script; an implementation only drives the UI and input systems.

#include <optional>
#include <string>

namespace rc {

class GameObject;
class Log;

class ScriptInput {
public:
    virtual ~ScriptInput() = default;

    // Each returns "" when done, or what was found instead (the script fails at that line).
    // A finger presses the on-screen button on this object; its handlers run only if the
    // button is active in the hierarchy and interactable.
    virtual std::string click(const std::string& path, GameObject& object) = 0;
    // A virtual or standard button goes down in the next frame.
    virtual std::string press(const std::string& name) = 0;
    // Deflection of the on-screen joystick with this tag, held until changed.
    virtual std::string stick(const std::string& tag, float x, float y) = 0;
    // A standard axis, held until changed.
    virtual std::string axis(const std::string& name, float value) = 0;
    // Pointer down and up at reference-screen coordinates (1280 x 720).
    virtual std::string tap(float x, float y) = 0;
    // The text the UI shows on this object; nothing when it has no text.
    virtual std::optional<std::string> text(GameObject& object) = 0;
};

class World;

// Carries the commands out through the world's UISystem and InputSystem.
class PlatformScriptInput : public ScriptInput {
public:
    explicit PlatformScriptInput(World& world) : world_(world) {}

    std::string click(const std::string& path, GameObject& object) override;
    std::string press(const std::string& name) override;
    std::string stick(const std::string& tag, float x, float y) override;
    std::string axis(const std::string& name, float value) override;
    std::string tap(float x, float y) override;
    std::optional<std::string> text(GameObject& object) override;

private:
    World& world_;
};

} // namespace rc
