#pragma once
// Quitting and the screen sleep time-out.

namespace rc {

class World;

class AppServices {
public:
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2; // the device's own time-out

    explicit AppServices(World& world) : world_(world) {}

    // Ends the run at the end of this frame (World::quit traces "quit").
    void quit();
    // Seconds of inactivity before the screen dims, or one of the values above. The window
    // keeps the screen awake while it is kNeverSleep.
    void setSleepTimeout(int value) { sleepTimeout_ = value; }
    int sleepTimeout() const { return sleepTimeout_; }
    bool neverSleeps() const { return sleepTimeout_ == kNeverSleep; }

private:
    World& world_;
    int sleepTimeout_ = kSystemSetting;
};

} // namespace rc
