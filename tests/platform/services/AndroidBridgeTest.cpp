/*
 * Checks the emulated Java calls, toasts and app services by what they leave behind: the bridge's
 * call list, the trace events and the world's log. The share helper builds a send intent, wraps it
 * in a chooser and starts it from the host activity, which is expected to end in a share event, a
 * toast and a clipboard write. Unknown Java names are expected to give an empty result and a log
 * line.
 */
#include "ServicesFixture.h"

using namespace rc;
using rc::test::ServicesFixture;

namespace {

// The bridge takes ownership of the clipboard, so the texts go to a vector that the test owns and
// can still read. That vector must outlive every share made through the bridge.
struct RecordingClipboard : Clipboard {
    std::vector<std::string>* texts;
    explicit RecordingClipboard(std::vector<std::string>* t) : texts(t) {}
    void setText(const std::string& text) override { texts->push_back(text); }
};

using Bridge = ServicesFixture;

// The title menu's share, step by step.
void share(AndroidBridge& android, const std::string& text) {
    // The test compares the complete call list in order, so moving or adding a call in this
    // function changes the expected list.
    JavaClass intentClass = android.javaClass("android.content.Intent");
    JavaClass host = android.javaClass(AndroidBridge::kHostActivityClass);
    JavaObjectPtr intent = android.newObject("android.content.Intent");
    intent->call("setAction", {intentClass.getStaticString("ACTION_SEND")});
    intent->call("putExtra", {intentClass.getStaticString("EXTRA_TEXT"), text});
    intent->call("setType", {std::string("text/plain")});
    JavaObjectPtr activity = host.getStaticObject("currentActivity");
    // The chooser wraps the intent, so startActivity receives the send action only through it.
    JavaValue chooser = intentClass.callStatic("createChooser", {intent, std::string("Share")});
    activity->call("startActivity", {chooser});
}

TEST_F(Bridge, ShareRecordsTheIntentSequenceAndTracesShareThenToast) {
    std::vector<std::string> clipboard;
    services.android().setClipboard(std::make_unique<RecordingClipboard>(&clipboard));
    const std::string text = "Try Robot City! https://example.org/store?id=robot&ref=\"share\"";
    share(services.android(), text);

    const std::string host = AndroidBridge::kHostActivityClass;
    // Objects are recorded by class name and strings without quotes. The chooser is itself an
    // Intent, so the last line shows the same class name as the wrapped intent.
    EXPECT_EQ(services.android().calls(),
              (std::vector<std::string>{
                  "class android.content.Intent",
                  "class " + host,
                  "new android.content.Intent()",
                  "getStatic android.content.Intent.ACTION_SEND",
                  "call setAction(android.intent.action.SEND)",
                  "getStatic android.content.Intent.EXTRA_TEXT",
                  "call putExtra(android.intent.extra.TEXT, " + text + ")",
                  "call setType(text/plain)",
                  "getStatic " + host + ".currentActivity",
                  "callStatic android.content.Intent.createChooser(android.content.Intent, Share)",
                  "call startActivity(android.content.Intent)",
              }));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, "share");
    EXPECT_EQ(events[0].text("text"), text);
    EXPECT_EQ(events[1].kind, "toast");
    EXPECT_EQ(events[1].text("text"), "Share text copied to the clipboard");
    EXPECT_EQ(clipboard, std::vector<std::string>{text});
    // An empty log means that every class, field and method used by share was known to the bridge.
    EXPECT_TRUE(world.log().lines().empty());
}

TEST_F(Bridge, AnIntentThatIsNotASendSharesNothing) {
    AndroidBridge& android = services.android();
    JavaObjectPtr intent = android.newObject("android.content.Intent");
    // Only the type is set. Without an action the intent is not a send, so starting it leaves one
    // log line and no share or toast event.
    intent->call("setType", {std::string("text/plain")});
    JavaObjectPtr activity =
        android.javaClass(AndroidBridge::kHostActivityClass).getStaticObject("currentActivity");
    activity->call("startActivity", {intent});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(world.log().lines().size(), 1u);
}

TEST_F(Bridge, UnknownJavaIsAnErrorThatReturnsNothing) {
    AndroidBridge& android = services.android();
    // Each kind of unknown name has its own empty result: an empty string for a static field, null
    // for a class and monostate for a method. Together they account for the three log lines below.
    EXPECT_EQ(android.javaClass("android.content.Intent").getStaticString("ACTION_VIEW_ALL"), "");
    EXPECT_EQ(android.newObject("android.widget.Toast"), nullptr);
    JavaValue r = android.newObject("android.content.Intent")->call("addFlags", {1});
    EXPECT_TRUE(std::holds_alternative<std::monostate>(r));
    EXPECT_EQ(world.log().lines().size(), 3u);
    // The call is recorded even though the method is unknown.
    EXPECT_EQ(android.calls().back(), "call addFlags(1)");
}

TEST_F(Bridge, ToastTracesAndStaysVisibleForItsDuration) {
    for (auto [longToast, seconds] : {std::pair{false, 2.0}, std::pair{true, 3.5}}) {
        services.android().showToast("This is a Toast", longToast);
        // The short toast is checked at 1.9 seconds and must be gone at 2.0, the long one at 3.4
        // and 3.5. The first has expired before the second is shown, so the two never overlap.
        run(seconds - 0.1);
        ASSERT_TRUE(services.android().visibleToast());
        EXPECT_EQ(services.android().visibleToast()->text, "This is a Toast");
        run(0.1);
        EXPECT_FALSE(services.android().visibleToast());
    }
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, "toast");
    EXPECT_EQ(events[0].text("text"), "This is a Toast");
}

TEST_F(Bridge, QuitAndNeverSleep) {
    AppServices& app = services.app();
    EXPECT_FALSE(app.neverSleeps());
    app.setSleepTimeout(AppServices::kNeverSleep);
    EXPECT_EQ(app.sleepTimeout(), -1);
    EXPECT_TRUE(app.neverSleeps());
    app.quit();
    // Quitting only raises a request on the world, so the test can go on and read the trace.
    EXPECT_TRUE(world.quitRequested());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, "quit");
}

} // namespace
