// The window end to end: a scene and a HUD built in code, drawn offscreen and read back; SDL
// events pushed into the queue reach the UI as a player's mouse, fingers and keys would.

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/MeshRenderer.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UISystem.h"
#include "render/GameWindow.h"
#include "render/SceneLight.h"

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace rc {
namespace {

class Clicks : public Behaviour {
public:
    int fire = 0;
    int pause = 0;
    void onFire() { ++fire; }
    void onPause() { ++pause; }
};

constexpr int kWidth = 640, kHeight = 360; // half the reference screen: the canvas scale is 0.5
const Color kHud{0.1f, 0.3f, 0.9f, 1};
const Color kRobot{0.9f, 0.15f, 0.1f, 1};

struct WindowFixture : ::testing::Test {
    World world;
    std::unique_ptr<GameWindow> window;
    Clicks* clicks = nullptr;
    Joystick* stick = nullptr;
    GameObject* canvas = nullptr;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        WindowConfig config;
        config.width = kWidth;
        config.height = kHeight;
        config.vsync = false;
        config.pauseOnFocusLoss = false;
        config.spriteDir = writeSprites();
        std::string error;
        window = GameWindow::open(world, config, error);
        if (!window) {
            GTEST_SKIP() << "no GL context here: " << error;
        }
        world.registry()
            .add<Clicks>("Clicks")
            .handler("fire", &Clicks::onFire)
            .handler("pause", &Clicks::onPause);
        buildScene();
    }

    // A sprite folder of the test's own: "red", a plain red square.
    static std::filesystem::path writeSprites() {
        std::filesystem::path dir = ::testing::TempDir() + "window-sprites";
        std::filesystem::create_directories(dir);
        Pixels red;
        red.width = red.height = 16;
        for (int i = 0; i < 16 * 16; ++i) {
            red.rgba.insert(red.rgba.end(), {255, 0, 0, 255});
        }
        EXPECT_EQ(writePng(red, dir / "red.png"), "");
        return dir;
    }

    GameObject& uiObject(const char* name, Vec2 at, Vec2 size, Color color) {
        GameObject& o = world.createObject(name, &canvas->transform());
        auto& r = o.addComponent<RectLayout>();
        r.anchorMin = r.anchorMax = r.pivot = {0, 0};
        r.offset = at;
        r.size = size;
        o.addComponent<Image>().color = color;
        return o;
    }

    Button& button(const char* name, Vec2 at, const char* handler) {
        GameObject& o = uiObject(name, at, {200, 120}, {0.9f, 0.9f, 0.2f, 1});
        auto& b = o.addComponent<Button>();
        b.onClick.push_back({ObjectRef(&clicks->gameObject()), "Clicks", handler, {}});
        return b;
    }

    void buildScene() {
        GameObject& cam = world.createObject("Camera");
        cam.setTag("MainCamera");
        cam.addComponent<Camera>();
        cam.transform().setPosition({0, 2, -8});
        GameObject& ground = world.createObject("Ground");
        auto& g = ground.addComponent<MeshRenderer>();
        g.shape = MeshShape::Plane;
        g.size = {60, 1, 60};
        g.color = {0.3f, 0.6f, 0.3f, 1};
        GameObject& robot = world.createObject("Robot");
        robot.transform().setPosition({0, 2, 0});
        auto& r = robot.addComponent<MeshRenderer>();
        r.size = {2.5f, 2.5f, 2.5f};
        r.color = kRobot;
        for (int i = 0; i < 4; ++i) {
            GameObject& prop = world.createObject("Prop");
            prop.transform().setPosition({-6.0f + 4.0f * static_cast<float>(i), 0.5f, 6});
            auto& p = prop.addComponent<MeshRenderer>();
            p.shape = static_cast<MeshShape>(i + 1);
            p.color = {0.8f, 0.8f, 0.8f, 1};
        }

        GameObject& target = world.createObject("Target");
        clicks = &target.addComponent<Clicks>();
        canvas = &world.createObject("HUD");
        canvas->addComponent<Canvas>();
        uiObject("Panel", {20, 20}, {300, 80}, kHud);
        button("Fire", {1040, 560}, "fire");
        GameObject& pause = uiObject("Pause", {1180, 20}, {80, 80}, {1, 1, 1, 1});
        pause.addComponent<Button>().onClick.push_back({ObjectRef(&target), "Clicks", "pause", {}});
        GameObject& joy = uiObject("Joy", {40, 440}, {240, 240}, {1, 1, 1, 0.5f});
        joy.setTag("JoyStick1");
        stick = &joy.addComponent<Joystick>();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(window->frame(1.0 / 60));
        }
    }

    // Window coordinates of a reference-screen point (the window is half size).
    static Vec2 px(float x, float y) { return {x * 0.5f, y * 0.5f}; }

    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void mouse(Uint32 type, Vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(at.x);
        e.button.y = static_cast<int>(at.y);
        push(e);
    }
    static void finger(Uint32 type, SDL_FingerID id, Vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = at.x / kWidth;
        e.tfinger.y = at.y / kHeight;
        push(e);
    }
    static void key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        push(e);
    }
};

bool near(Color a, Color b, float tolerance) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance &&
           std::abs(a.b - b.b) < tolerance;
}

TEST_F(WindowFixture, DrawsTheSceneUnderTheHud) {
    window->setCapture(true);
    frames(3);
    const Pixels& p = window->lastFrame();
    ASSERT_EQ(p.width, kWidth);
    ASSERT_EQ(p.height, kHeight);

    // The HUD panel, where its layout puts it, has its own colour.
    EXPECT_TRUE(near(p.at(80, 30), kHud, 0.05f));
    // The robot in front of the camera covers the centre: lit, but unmistakably red.
    Color centre = p.at(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, 0.35f);
    EXPECT_GT(centre.r, 2.5f * centre.g);
    EXPECT_GT(centre.r, 2.5f * centre.b);
    // Above the horizon: the fogged sky, neither the robot nor the HUD.
    Color sky = p.at(kWidth / 2, 5);
    EXPECT_GT(sky.b, sky.r);
    // The ground is lit green below the robot.
    Color ground = p.at(kWidth / 2, kHeight - 60);
    EXPECT_GT(ground.g, ground.r);
    EXPECT_EQ(writePng(p, ::testing::TempDir() + "window.png"), "");
}

// Far away a shape melts into the fog, which has the colour of the horizon; the sky above
// deepens from that colour towards the zenith's blue.
TEST_F(WindowFixture, FogFadesFarShapesIntoTheHorizon) {
    GameObject& far = world.createObject("FarTower");
    far.transform().setPosition({150, 20, 300}); // some 340 m out, right of the robot
    auto& shape = far.addComponent<MeshRenderer>();
    shape.size = {40, 40, 40};
    shape.color = kRobot;
    window->setCapture(true);
    frames(2);
    const Pixels& p = window->lastFrame();
    const Color horizon = daylight().horizon;
    EXPECT_FALSE(near(p.at(kWidth / 2, kHeight / 2), horizon, 0.3f)) << "the near robot is red";
    EXPECT_TRUE(near(p.at(471, 162), horizon, 0.08f)) << "the far one is all but fog";

    auto blueness = [&p](int row) {
        float sum = 0;
        for (int x = 20; x < 150; ++x) {
            Color c = p.at(x, row);
            sum += c.b - c.r;
        }
        return sum / 130;
    };
    EXPECT_GT(blueness(5), blueness(170) + 0.1f);
    EXPECT_EQ(writePng(p, ::testing::TempDir() + "window-fog.png"), "");
}

// A sprite is drawn from its file, cut by its fill; a name with no file is drawn as a chequer
// and logged once, however many frames show it.
TEST_F(WindowFixture, SpritesFromTheirFilesAndAMissingOneAsAChequer) {
    auto sprite = [&](const char* name, const char* file, float x, FillMethod fill, float amount) {
        Image& img = *uiObject(name, {x, 220}, {160, 160}, {1, 1, 1, 1}).getComponent<Image>();
        img.sprite = {file};
        img.fillMethod = fill;
        img.setFillAmount(amount);
        return Rect{x * 0.5f, 110, 80, 80}; // window pixels
    };
    const Rect whole = sprite("Whole", "red", 20, FillMethod::None, 1);
    const Rect half = sprite("Half", "red", 220, FillMethod::Horizontal, 0.5f);
    const Rect quarter = sprite("Quarter", "red", 420, FillMethod::Radial360, 0.25f);
    const Rect missing = sprite("Missing", "no_such_sprite", 620, FillMethod::None, 1);
    window->setCapture(true);
    frames(5);
    const Pixels& p = window->lastFrame();
    auto at = [&](const Rect& r, float u, float v) {
        return p.at(static_cast<int>(r.x + r.width * u), static_cast<int>(r.y + r.height * v));
    };
    const Color red{1, 0, 0, 1};
    EXPECT_TRUE(near(at(whole, 0.5f, 0.5f), red, 0.05f));
    EXPECT_TRUE(near(at(half, 0.25f, 0.5f), red, 0.05f));
    EXPECT_FALSE(near(at(half, 0.75f, 0.5f), red, 0.3f)) << "beyond the fill";
    // A quarter pie from the top, clockwise: the top right in full, the rest dimmed.
    EXPECT_TRUE(near(at(quarter, 0.75f, 0.25f), red, 0.05f));
    EXPECT_LT(at(quarter, 0.25f, 0.75f).r, 0.6f);
    EXPECT_GT(at(quarter, 0.25f, 0.75f).r, at(quarter, 0.25f, 0.75f).g) << "dimmed, not gone";

    int magenta = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 80; ++x) {
            Color c = at(missing, static_cast<float>(x) / 80, static_cast<float>(y) / 80);
            magenta += c.r > 0.8f && c.b > 0.7f && c.g < 0.2f;
        }
    }
    EXPECT_GT(magenta, 80 * 80 / 3) << "the chequer's magenta squares";
    int logged = 0;
    for (const LogLine& line : world.log().lines()) {
        logged += line.text.find("\"no_such_sprite\"") != std::string::npos;
    }
    EXPECT_EQ(logged, 1);
    EXPECT_EQ(writePng(p, ::testing::TempDir() + "window-sprites.png"), "");
}

TEST_F(WindowFixture, MouseClickAndTwoFingersAtOnce) {
    Vec2 fire = px(1140, 620);
    mouse(SDL_MOUSEBUTTONDOWN, fire);
    mouse(SDL_MOUSEBUTTONUP, fire);
    frames(1);
    EXPECT_EQ(clicks->fire, 1);

    // One thumb pushes the joystick right while the other taps fire.
    Vec2 joy = px(160, 560);
    finger(SDL_FINGERDOWN, 7, joy);
    finger(SDL_FINGERDOWN, 8, fire);
    frames(1);
    finger(SDL_FINGERMOTION, 7, {joy.x + 100, joy.y});
    finger(SDL_FINGERUP, 8, fire);
    frames(1);
    EXPECT_EQ(clicks->fire, 2);
    EXPECT_TRUE(stick->isDragged());
    EXPECT_GT(stick->horizontal(), 0.9f);
    EXPECT_NEAR(stick->vertical(), 0, 0.05f);
    finger(SDL_FINGERUP, 7, {joy.x + 100, joy.y});
    frames(1);
    EXPECT_FALSE(stick->isDragged());
    EXPECT_EQ(stick->horizontal(), 0);
}

TEST_F(WindowFixture, KeysDriveAxesStickAndButtons) {
    InputSystem& input = *world.system<InputSystem>();
    key(SDL_KEYDOWN, SDLK_d);
    key(SDL_KEYDOWN, SDLK_w);
    key(SDL_KEYDOWN, SDLK_SPACE);
    frames(1);
    EXPECT_EQ(input.getAxis("Horizontal"), 1.0f);
    EXPECT_EQ(input.getAxis("Vertical"), 1.0f);
    EXPECT_TRUE(input.getButton("Jump"));
    EXPECT_NEAR(stick->horizontal(), 0.707f, 0.01f); // diagonal cut to length 1
    key(SDL_KEYUP, SDLK_d);
    key(SDL_KEYUP, SDLK_w);
    key(SDL_KEYUP, SDLK_SPACE);
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    frames(1);
    EXPECT_EQ(input.getAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(input.getButton("Jump"));
    EXPECT_EQ(stick->horizontal(), 0.0f); // let go once the keys are up
    EXPECT_EQ(clicks->pause, 1);          // Escape clicked the pause button
}

TEST_F(WindowFixture, FullScreenAdTakesPressesUntilClosed) {
    AdSimulation& ads = world.system<Services>()->adSimulation();
    std::optional<VideoResult> result;
    ads.showFullScreen("videoAds", "rewardedVideo", true, [&](VideoResult r) { result = r; });
    frames(2);
    ASSERT_NE(ads.topAd(), nullptr);
    // The fire button under the ad does not get the press.
    Vec2 fire = px(1140, 620);
    mouse(SDL_MOUSEBUTTONDOWN, fire);
    mouse(SDL_MOUSEBUTTONUP, fire);
    frames(1);
    EXPECT_EQ(clicks->fire, 0);
    // Skip sits in the top right corner.
    Vec2 skip{kWidth - 40, 20};
    mouse(SDL_MOUSEBUTTONDOWN, skip);
    mouse(SDL_MOUSEBUTTONUP, skip);
    frames(2);
    EXPECT_EQ(ads.topAd(), nullptr);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, VideoResult::Skipped);
}

} // namespace
} // namespace rc

namespace rc {
namespace {

// The offscreen display makes up its bounds and DPI: the window opens at the reference size,
// as the game is drawn for, not at a share of made-up bounds.
TEST(WindowSize, TheReferenceSizeOnADisplayThatIsNoScreen) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    World world;
    WindowConfig config;
    config.vsync = false;
    config.audio = false;
    std::string error;
    auto window = GameWindow::open(world, config, error);
    if (!window) {
        GTEST_SKIP() << "no GL context here: " << error;
    }
    EXPECT_EQ(window->drawableSize(), (Vec2{1280, 720}));
}

} // namespace
} // namespace rc
