#pragma once
// The robot showroom ("InappScene"): one robot at a time with its bike and UFO forms, its
// price and three stat bars; paging, buying with coins, a rewarded video when coins are short,
// and Play, which loads level selection behind an 8.3 s bar. Ownership and coins are read
// from the preferences every frame, so a reward granted by an ad shows at once.

#include "game/menus/TimedBar.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <memory>
#include <string>
#include <vector>

class inappurchase : public rc::Behaviour {
public:
    // One robot of the showroom, in showroom order.
    struct Player {
        std::string name;           // a label; not shown
        rc::ObjectRef playerObject; // the model; its object name is the robot's ownership key
        rc::ObjectRef playerUFO;
        rc::ObjectRef playerBike;
        int price = 0;
        float PunchPower = 0, SEffectPower = 0, Damage = 0; // target fills of the stat bars
    };

    int playerIndex = 0;
    std::vector<Player> _Player = std::vector<Player>(2);
    rc::ObjectRef buy_btn, play, locked;
    rc::ObjectRef watchVideo_pnl;
    rc::Ref<rc::Text> score_txt, price_txt;
    rc::Ref<rc::Image> punchPower_img, SEffectPower_img, Damage_img;
    rc::Ref<rc::AudioSource> musicManager;
    rc::Ref<rc::AudioSource> clickManager;
    rc::AudioClipName soundClick;
    rc::Ref<rc::Button> volumeBtn;
    std::vector<rc::SpriteName> volumeSprite; // 0: muted, 1: sound on
    rc::Ref<rc::AudioSource> bike_AS, UFO_AS;
    rc::ObjectRef loading_pnl;
    rc::Ref<rc::Image> loading_bar;

    static constexpr float kFillRate = 0.12f; // about 8.3 s to full
    static constexpr float kStatEaseRate = 4;
    static constexpr float kZoomedFov = 58, kNormalFov = 60;
    static constexpr float kMusicVolumeWhileLoading = 0.2f;
    static constexpr const char* kClickMissing = "Massage! Please Assign Click Manager To Script";

    void onStart() override;
    void onFrame() override;
    void onLateFrame() override;

    // Button handlers.
    void Play();
    void MainMenu();
    void next();
    void Bck();
    void BuyYes();
    void WatchVideoYes();
    void Volume();
    void RateUs();
    void MoreGames();
    void ExitGame();

    rc::Routine LoadNextScene(std::string sceneName);

    bool loading() const { return isLoading; }
    int coins() const { return scorecount; }

private:
    void click();
    void showEntry(int index, bool shown);
    void restoreStandPosition();
    // The shown robot's ownership mark: 1 owned, 0 locked; other stored values are left alone.
    int ownership() const;
    void easeBar(const rc::Ref<rc::Image>& bar, float target, float dt);
    void handleTap();
    bool validIndex(int i) const { return i >= 0 && i < static_cast<int>(_Player.size()); }

    bool isLoading = false;
    rc::Vec3 prevPosition;
    int scorecount = 0;
    std::shared_ptr<rc::AsyncSceneLoad> asyncOperation;
    menus::TimedBar bar_;
};

template <> struct rc::RecordFields<inappurchase::Player> {
    static void describe(RecordBuilder<inappurchase::Player>& r) {
        r.field("name", &inappurchase::Player::name)
            .field("playerObject", &inappurchase::Player::playerObject)
            .field("playerUFO", &inappurchase::Player::playerUFO)
            .field("playerBike", &inappurchase::Player::playerBike)
            .field("price", &inappurchase::Player::price)
            .field("PunchPower", &inappurchase::Player::PunchPower)
            .range(0, 1)
            .field("SEffectPower", &inappurchase::Player::SEffectPower)
            .range(0, 1)
            .field("Damage", &inappurchase::Player::Damage)
            .range(0, 1);
    }
};
