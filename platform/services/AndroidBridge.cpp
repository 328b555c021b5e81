/*
 * Simulates a small part of Android's Java side, enough to share a text through an intent. A call
 * on a class or object is first recorded as a line and then answered by the bridge, which matches
 * class and method by name. Intents gather their action, type and extras as plain fields; starting
 * one through the activity reads them back, sends the text to the trace and the clipboard and
 * raises a toast. A name or argument that does not match is logged as an error and gives an empty
 * result, so the caller carries on.
 */
#include "platform/services/AndroidBridge.h"

#include "platform/core/World.h"

#include <sstream>

namespace rc {

namespace {

const std::string kIntent = "android.content.Intent";
const std::string kActivity = "android.app.Activity";
const std::string kActionSend = "android.intent.action.SEND";
const std::string kActionChooser = "android.intent.action.CHOOSER";
const std::string kExtraText = "android.intent.extra.TEXT";
const std::string kExtraIntent = "android.intent.extra.INTENT";
const std::string kExtraTitle = "android.intent.extra.TITLE";

// Serves both the recorded lines and the shared text itself, so a change of format here shows in
// both. An empty value and a null object both read as "null".
std::string describe(const JavaValue& v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        // The stream's default format keeps six significant digits and drops trailing zeros: 2.0
        // gives "2", where std::to_string would give "2.000000".
        std::string operator()(double d) const {
            std::ostringstream s;
            s << d;
            return s.str();
        }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const JavaObjectPtr& o) const { return o ? o->className() : "null"; }
    };
    return std::visit(Visitor{}, v);
}

// A text "a" and the number 3 give "(a, 3)"; no arguments give "()".
std::string argumentList(const std::vector<JavaValue>& args) {
    std::string out = "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        out += (i ? ", " : "") + describe(args[i]);
    }
    return out + ")";
}

// Null when the argument is absent or is not a text. The pointer leads into args, so it is valid
// only as long as that vector is.
const std::string* textArg(const std::vector<JavaValue>& args, std::size_t i) {
    return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}

// An absent argument, one of another type and a null object all come back as null, so callers need
// a single test.
JavaObjectPtr objectArg(const std::vector<JavaValue>& args, std::size_t i) {
    if (i < args.size()) {
        if (auto* o = std::get_if<JavaObjectPtr>(&args[i])) {
            return *o;
        }
    }
    return nullptr;
}

} // namespace

// Recording comes before the dispatch, so a call that the bridge rejects still leaves its line.
JavaValue JavaObject::call(const std::string& method, std::vector<JavaValue> args) {
    bridge_.record("call " + method + argumentList(args));
    return bridge_.invoke(*this, method, args);
}

std::string JavaClass::getStaticString(const std::string& field) const {
    bridge_->record("getStatic " + name_ + "." + field);
    if (auto v = bridge_->staticString(name_, field)) {
        return *v;
    }
    bridge_->fail("no static text field " + name_ + "." + field);
    return "";
}

JavaObjectPtr JavaClass::getStaticObject(const std::string& field) const {
    bridge_->record("getStatic " + name_ + "." + field);
    // The one static object known here. Repeated requests share the same activity, made in the
    // bridge's constructor.
    if (name_ == AndroidBridge::kHostActivityClass && field == "currentActivity") {
        return bridge_->activity_;
    }
    bridge_->fail("no static object field " + name_ + "." + field);
    return nullptr;
}

JavaValue JavaClass::callStatic(const std::string& method, std::vector<JavaValue> args) const {
    bridge_->record("callStatic " + name_ + "." + method + argumentList(args));
    return bridge_->invokeStatic(name_, method, args);
}

// The activity, like the objects built later, refers back to this bridge, so the bridge has to
// outlive them all.
AndroidBridge::AndroidBridge(World& world)
    : world_(world), clipboard_(std::make_unique<NullClipboard>()),
      activity_(std::make_shared<JavaObject>(*this, kActivity)) {}

void AndroidBridge::record(std::string line) {
    calls_.push_back(std::move(line));
}

void AndroidBridge::fail(const std::string& what) {
    world_.log().error("Android bridge: " + what);
}

double AndroidBridge::now() const {
    return world_.clock().unscaledTime;
}

JavaClass AndroidBridge::javaClass(const std::string& name) {
    record("class " + name);
    return JavaClass(*this, name);
}

JavaObjectPtr AndroidBridge::newObject(const std::string& className, std::vector<JavaValue> args) {
    record("new " + className + argumentList(args));
    if (className != kIntent) {
        fail("cannot construct " + className);
        return nullptr;
    }
    auto intent = std::make_shared<JavaObject>(*this, className);
    // Only a text in first place is used; with no arguments the action stays empty until
    // setAction.
    if (const std::string* action = textArg(args, 0)) {
        intent->action = *action; // Intent(String action)
    }
    return intent;
}

std::optional<std::string> AndroidBridge::staticString(const std::string& cls,
                                                       const std::string& field) const {
    if (cls != kIntent) {
        return std::nullopt;
    }
    static const std::map<std::string, std::string> fields = {
        {"ACTION_SEND", kActionSend}, {"ACTION_CHOOSER", kActionChooser},
        {"EXTRA_TEXT", kExtraText},   {"EXTRA_INTENT", kExtraIntent},
        {"EXTRA_TITLE", kExtraTitle},
    };
    auto it = fields.find(field);
    return it == fields.end() ? std::nullopt : std::optional(it->second);
}

// Matches by the target's class, then by method name and argument types. A known method with
// unsuitable arguments therefore ends in the same error as an unknown one.
JavaValue AndroidBridge::invoke(JavaObject& target, const std::string& method,
                                const std::vector<JavaValue>& args) {
    if (target.className() == kIntent) {
        // The intent's setters return the intent, for chaining.
        if (method == "setAction" && textArg(args, 0)) {
            target.action = *textArg(args, 0);
        } else if (method == "setType" && textArg(args, 0)) {
            target.type = *textArg(args, 0);
        } else if (method == "putExtra" && textArg(args, 0) && args.size() == 2) {
            // A second putExtra with the same key replaces the earlier value.
            target.extras[*textArg(args, 0)] = args[1];
        } else {
            fail("no method " + kIntent + "." + method + argumentList(args));
            return {};
        }
        // Needs the target to be owned by a shared_ptr, which holds for objects made with
        // make_shared, as all of them are here.
        return target.shared_from_this();
    }
    if (target.className() == kActivity && method == "startActivity") {
        if (JavaObjectPtr intent = objectArg(args, 0)) {
            startActivity(*intent);
            return {};
        }
    }
    fail("no method " + target.className() + "." + method + argumentList(args));
    return {};
}

JavaValue AndroidBridge::invokeStatic(const std::string& cls, const std::string& method,
                                      const std::vector<JavaValue>& args) {
    // A null or missing intent fails this test, so a chooser made here holds a real one in its
    // extras.
    if (cls == kIntent && method == "createChooser" && objectArg(args, 0)) {
        auto chooser = std::make_shared<JavaObject>(*this, kIntent);
        chooser->action = kActionChooser;
        chooser->extras[kExtraIntent] = objectArg(args, 0);
        if (args.size() > 1) {
            chooser->extras[kExtraTitle] = args[1];
        }
        return chooser;
    }
    fail("no static method " + cls + "." + method + argumentList(args));
    return {};
}

// Accepts a send intent directly or inside one chooser. Only one layer is unwrapped: a chooser
// within a chooser leaves the inner one as target, whose action is not the send action, and ends
// in the error.
void AndroidBridge::startActivity(const JavaObject& intent) {
    const JavaObject* target = &intent;
    if (intent.action == kActionChooser) {
        auto it = intent.extras.find(kExtraIntent);
        auto* inner = it == intent.extras.end() ? nullptr : std::get_if<JavaObjectPtr>(&it->second);
        // Null here covers a chooser with no inner intent, with a value of another type, or with a
        // null object; the error then names "(none)".
        target = inner && *inner ? inner->get() : nullptr;
    }
    if (!target || target->action != kActionSend) {
        fail("no activity handles the intent " + (target ? target->action : std::string("(none)")));
        return;
    }
    std::string text;
    // Without the text extra the share still goes ahead with an empty text. A value that is not a
    // text is converted, so the number 42 is shared as "42".
    if (auto it = target->extras.find(kExtraText); it != target->extras.end()) {
        text = describe(it->second);
    }
    world_.trace().emit("share", {{"text", text}});
    // The desktop has no share sheet: the text goes to the clipboard instead.
    clipboard_->setText(text);
    showToast(kClipboardToast);
}

void AndroidBridge::showToast(const std::string& text, bool longDuration) {
    world_.trace().emit("toast", {{"text", text}});
    toast_ = Toast{text, now(), longDuration ? 3.5 : 2.0};
}

std::optional<AndroidBridge::Toast> AndroidBridge::visibleToast() const {
    // Expiry is worked out on request and toast_ is not cleared. A short toast shown at 10 s is
    // visible until just under 12 s, earlier by the tolerance.
    if (toast_ && now() < toast_->since + toast_->duration - kTimeTolerance) {
        return toast_;
    }
    return std::nullopt;
}

void AndroidBridge::setClipboard(std::unique_ptr<Clipboard> clipboard) {
    // Null falls back to the clipboard that drops its text, so clipboard_ is never null and
    // startActivity can use it unchecked.
    clipboard_ = clipboard ? std::move(clipboard) : std::make_unique<NullClipboard>();
}

} // namespace rc
