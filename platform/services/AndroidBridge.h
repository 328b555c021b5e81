#pragma once
// A stand-in for the engine's bridge to Android classes: Java classes by name, their static
// fields and methods, objects built with arguments and their methods, and toasts. Only what the
// game uses is simulated: the share intent (android.content.Intent with ACTION_SEND,
// EXTRA_TEXT, setType and createChooser) and the host activity's startActivity. Every step is
// recorded as a line of text, in order:
//
//   class android.content.Intent
//   getStatic android.content.Intent.ACTION_SEND
//   new android.content.Intent()
//   call setAction(android.intent.action.SEND)
//   callStatic android.content.Intent.createChooser(android.content.Intent, Share)
//
// (arguments: texts as they are, numbers as written, objects by their class name).
// Starting a chooser or a send intent traces "share" {text}; on the desktop the text also goes
// to the clipboard, with a toast saying so. A toast traces "toast" {text} and stays visible for
// 2 s (3.5 s when long) of unscaled time. What the simulation does not know is logged as an
// error and returns nothing, as a Java exception would end the call.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace rc {

class World;
class AndroidBridge;
class JavaObject;
using JavaObjectPtr = std::shared_ptr<JavaObject>;
using JavaValue = std::variant<std::monostate, bool, int, double, std::string, JavaObjectPtr>;

// Where shared text goes on the desktop; the null one (headless) drops it.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const std::string& text) = 0;
};
class NullClipboard final : public Clipboard {
public:
    void setText(const std::string&) override {}
};

class JavaObject : public std::enable_shared_from_this<JavaObject> {
public:
    JavaObject(AndroidBridge& bridge, std::string className)
        : bridge_(bridge), className_(std::move(className)) {}
    const std::string& className() const { return className_; }
    JavaValue call(const std::string& method, std::vector<JavaValue> args = {});

    // The simulated state of an intent.
    std::string action;
    std::string type;
    std::map<std::string, JavaValue> extras;

private:
    AndroidBridge& bridge_;
    std::string className_;
};

class JavaClass {
public:
    JavaClass(AndroidBridge& bridge, std::string name) : bridge_(&bridge), name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    std::string getStaticString(const std::string& field) const;
    JavaObjectPtr getStaticObject(const std::string& field) const;
    JavaValue callStatic(const std::string& method, std::vector<JavaValue> args = {}) const;

private:
    AndroidBridge* bridge_;
    std::string name_;
};

class AndroidBridge {
public:
    // The engine's host-activity class, whose static "currentActivity" is the running activity.
    static constexpr const char* kHostActivityClass = "com.robotcity.engine.HostActivity";
    static constexpr const char* kClipboardToast = "Share text copied to the clipboard";

    explicit AndroidBridge(World& world);

    JavaClass javaClass(const std::string& name);
    JavaObjectPtr newObject(const std::string& className, std::vector<JavaValue> args = {});

    void showToast(const std::string& text, bool longDuration = false);
    struct Toast {
        std::string text;
        double since = 0;
        double duration = 0;
    };
    // The toast on screen now, if any (the latest replaces the one before).
    std::optional<Toast> visibleToast() const;

    void setClipboard(std::unique_ptr<Clipboard> clipboard);

    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

private:
    friend class JavaObject;
    friend class JavaClass;
    void record(std::string line);
    void fail(const std::string& what);
    JavaValue invoke(JavaObject& target, const std::string& method,
                     const std::vector<JavaValue>& args);
    JavaValue invokeStatic(const std::string& cls, const std::string& method,
                           const std::vector<JavaValue>& args);
    std::optional<std::string> staticString(const std::string& cls, const std::string& field) const;
    void startActivity(const JavaObject& intent);
    double now() const;

    World& world_;
    std::unique_ptr<Clipboard> clipboard_;
    JavaObjectPtr activity_;
    std::optional<Toast> toast_;
    std::vector<std::string> calls_;
};

} // namespace rc
