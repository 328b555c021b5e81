#pragma once
// The title menu ("MainMenu"): keeps the screen awake, shows the coins, runs a 6.7 s bar over
// the loading panel before the menu appears, and a second run of it before the showroom. The
// sound toggle lives in the process-wide Handling::vloume, so the icons stay right when the
// menu is entered again.

#include "game/menus/TimedBar.h"
#include "game/state/SharedState.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class Handling : public rc::Behaviour, public HandlingShared {
public:
    rc::Ref<rc::Text> Score;
    rc::ObjectRef Menu_pnl;
    rc::ObjectRef Loading_pnl;
    rc::Ref<rc::Image> loading_bar;
    rc::ObjectRef VolumeOn, VolumeOff;
    bool isLoading = false;
    bool isPlay = false; // this run of the bar leads into the showroom

    static constexpr float kFillRate = 0.15f; // about 6.7 s to full
    static constexpr const char* kShareTitle = "Share";

    void onStart() override;
    void onLateFrame() override;

    void AfterLoading();

    // Button handlers.
    void play();
    void moreapps();
    void rate_yes();
    void exit_yes();
    void VolumeHandler();
    void WatchVideoYes();
    void share();

private:
    void showVolumeIcons(bool soundOn);
    menus::TimedBar bar_;
};
