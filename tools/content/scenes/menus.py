"""The launch scene, the title menu, the showroom, level selection and loading."""

from content.tables import LEVELS, ROBOTS
from content.blocks import (
    animator, audio, bar, bar_back, bind, button, canvas, color, comp, fill, icon_slot, image, model,
    obj, panel, particles, rect, ref, text)
from content.scenes.common import (
    ad_objects, bike_model, ground, music_object, robot_model, scene_camera, ufo_model)
from content.scenes.settings import settings_button, settings_screen


def turning():
    """A robot on show turns slowly on its stand."""
    return comp("ObjectRotator", rate=[0.0, 30.0, 0.0])


def stand(oid, pos=(0, 0, 0)):
    return obj(oid, name="Turntable", pos=pos, comps=[model("Stand")])


def scene_launch():
    """Build index 0: the splash, the persistent ad objects and music, the ad SDK start-up."""
    return {"objects": [
        scene_camera(pos=(0, 1, -10), rot=(0, 0, 0)),
        canvas("splash", [
            panel("splashBg", c=(1, 1, 1), alpha=1.0, name="Background", sprite="loading_art",
                  children=[
                      image("title", rect(0, -120, 800, 250), sprite="title_logo", name="Title"),
                      text("subtitle", "Transform. Fight. Save the city.", rect(0, 80, 900, 60),
                           size=40, name="Subtitle", display=True)])], name="Splash"),
        obj("startup", name="Startup",
            comps=[comp("StartInitilaze"), comp("SplashScreen", nextScene="MainMenu", seconds=2.0)]),
        music_object(),
    ] + ad_objects()}


def scene_main_menu():
    menu_buttons = [
        button("playBtn", "PLAY", rect(0, 40, 320, 90), [bind("handling", "Handling", "play")],
               name="Play_Btn", c=(0.1, 0.6, 0.2), icon="play"),
        settings_button("settingsBtn", rect(0, 140, 260, 64)),
        button("rateBtn", "RATE", rect(-420, 260, 160, 60),
               [bind("handling", "Handling", "rate_yes")], name="Rate_Btn", icon="rate"),
        button("moreBtn", "MORE GAMES", rect(-240, 260, 180, 60),
               [bind("handling", "Handling", "moreapps")], name="More_Btn", icon="more"),
        button("shareBtn", "SHARE", rect(-60, 260, 160, 60),
               [bind("handling", "Handling", "share")], name="Share_Btn", icon="share"),
        button("videoBtn", "FREE COINS", rect(120, 260, 180, 60),
               [bind("handling", "Handling", "WatchVideoYes")], name="Video_Btn",
               c=(0.8, 0.6, 0.1), icon="video"),
        button("exitBtn", "EXIT", rect(560, -300, 120, 60),
               [bind("handling", "Handling", "exit_yes")], name="Exit_Btn", c=(0.7, 0.15, 0.15),
               icon="exit"),
        # The menu handler shows one of the two icons.
        button("volumeBtn", "SOUND", rect(560, 260, 150, 60),
               [bind("handling", "Handling", "VolumeHandler")], name="Volume_Btn",
               icon=[("volumeOn", "sound_on", "VolumeOn", None),
                     ("volumeOff", "sound_off", "VolumeOff", False)]),
        button("siteBtn", "WEBSITE", rect(385, 260, 170, 60),
               [bind("siteBtn", "GotoUrl", "GoTuUrl", "https://robotcity.example.com")],
               name="Website_Btn", extra=[comp("GotoUrl")], icon="web"),
        button("toastBtn", "?", rect(600, -220, 60, 60),
               [bind("toastBtn", "ToastExample", "Toast")], name="Toast_Btn",
               extra=[comp("ToastExample")], icon="info"),
    ]
    # The developer's other games: pictures of their own, which name them.
    offers = [button("offer%d" % i, None, rect(0, 0, 200, 120),
                     [bind("offersPanel", "OffersPanleController", "Linked_Game_%d" % i)],
                     name="Offer%d" % i, active=(i == 1), c=(1, 1, 1), sprite="offer_%d" % i)
              for i in range(1, 9)]
    promos = [button("promo%d" % i, None, rect(0, 0, 140, 140),
                     [bind("promoPanel", "Promotional_Icons", "Linked_Game_%d" % i)],
                     name="Promo%d" % i, c=(1, 1, 1), sprite="promo_%d" % i)
              for i in range(1, 4)]
    models = [robot_model("menuRobot%d" % i, r, pos=(0, 0, 0), active=False, name=r["label"],
                          extra=[turning()])
              for i, r in enumerate(ROBOTS)] + [stand("menuStand")]
    return {"objects": [
        scene_camera(pos=(0, 1.5, -6), rot=(5, 0, 0)),
        ground(size=40.0, c=(0.15, 0.15, 0.2)),
        obj("display", name="RobotDisplay", pos=(3.4, 0, 1.5),
            comps=[comp("MianMenuRobotController", playerIndex=0,
                        _player=[ref("menuRobot%d" % i) for i in range(len(ROBOTS))])],
            children=models),
        canvas("ui", [
            obj("handling", name="MenuHandler", layer="UI",
                comps=[comp("Handling", Score=ref("coins"), Menu_pnl=ref("menuPanel"),
                            Loading_pnl=ref("loadingPanel"), loading_bar=ref("menuBar"),
                            VolumeOn=ref("volumeOn"), VolumeOff=ref("volumeOff"))]),
            panel("menuPanel", name="Menu", active=False, alpha=0.0, children=[
                image("menuTitle", rect(0, -200, 640, 200), sprite="title_logo", name="Title"),
                image("coinsIcon", rect(400, -300, 44, 44), sprite="coin", name="CoinsIcon"),
                text("coins", "0", rect(505, -300, 140, 50), size=36, name="Coins",
                     align="MiddleLeft", display=True),
            ] + menu_buttons + [
                panel("offersPanel", name="Offers", layout=rect(-500, 0, 228, 148), c=(1, 1, 1),
                      alpha=1.0, sprite="panel",
                      children=offers,
                      extra=[comp("OffersPanleController", offer_btn=[ref("offer%d" % i) for i in range(1, 9)])],
                      ),
                panel("promoPanel", name="Promotion", layout=rect(500, 0, 168, 168), c=(1, 1, 1),
                      alpha=1.0, sprite="panel",
                      children=promos,
                      extra=[comp("Promotional_Icons",
                                  icon_For_Promotion=[ref("promo%d" % i) for i in range(1, 4)])]),
                panel("adDemo", name="AdDemo", active=False, layout=rect(0, 150, 600, 80),
                      c=(1, 1, 1), alpha=1.0, sprite="panel",
                      extra=[comp("DemoScript")], children=[
                          button("demo%d" % i, label, rect(-240 + 120 * i, 0, 110, 60),
                                 [bind("adDemo", "DemoScript", h)], name=label)
                          for i, (label, h) in enumerate([
                              ("Interstitial", "CallInterstitialAd"), ("Rewarded", "CallRewardedAd"),
                              ("RewardedInt", "CallRewardedInterstitialAd"), ("Video", "CallVideoAd"),
                              ("Third", "CallThirdNetworkAds")])]),
            ]),
            panel("loadingPanel", name="Loading", c=(1, 1, 1), alpha=1.0, sprite="loading_art",
                  children=[
                      text("loadingText", "Loading...", rect(0, 180, 600, 60), size=44,
                           name="Label", display=True),
                      bar_back("menuBarBack", rect(0, 250, 800, 30), name="BarBack"),
                      bar("menuBar", rect(0, 250, 800, 30), name="Bar"),
                  ]),
        ] + settings_screen(), name="Canvas"),
        obj("banner", name="BannerAd", comps=[comp("BannerAd")]),
    ] + ad_objects()}


def scene_inapp():
    entries, forms = [], []
    for i, r in enumerate(ROBOTS):
        forms.append(robot_model(
            "model%d" % i, r, pos=(0, 0, 0), active=(i == 0),
            extra=[turning(),
                   comp("InAppRobot_Controller", _player=r["anim"],
                        power_particel=ref("power%d" % i), robotActive_Sound=ref("robotSound%d" % i)),
                   comp("CapsuleCollider", radius=0.5, height=2.2, center=[0.0, 1.1, 0.0])],
            children=[particles("power%d" % i, "power", name="PowerParticles", pos=(0, 1, 0)),
                      audio("robotSound%d" % i, "robot_active", name="RobotSound")]))
        forms.append(bike_model(
            "bike%d" % i, r, pos=(-3, 0, 1), name=r["label"] + "_Bike", tag="Bike",
            active=(i == 0), rot=(0, 150, 0),
            extra=[comp("BoxCollider", size=[0.8, 1.2, 2.2], center=[0.0, 0.6, 0.0])],
            children=[particles("bikeFx%d" % i, "exhaust", name="Exhaust")]))
        forms.append(ufo_model(
            "ufo%d" % i, r, pos=(3, 2.5, 1), name=r["label"] + "_UFO", tag="UFO",
            active=(i == 0),
            extra=[comp("BoxCollider", size=[3.0, 0.8, 3.0]),
                   animator([("Idle", 1.0, True), ("InAppUFO_Anim", 1.5, False)], "Idle")],
            children=[particles("ufoFx%d" % i, "glow", name="Glow")]))
        entries.append({"name": r["label"], "playerObject": ref("model%d" % i),
                        "playerUFO": ref("ufo%d" % i), "playerBike": ref("bike%d" % i),
                        "price": r["price"], "PunchPower": r["punch"], "SEffectPower": r["effect"],
                        "Damage": r["damage"]})

    def shop(handler):
        return [bind("shop", "inappurchase", handler)]

    return {"objects": [
        scene_camera(pos=(0, 2, -7), rot=(8, 0, 0)),
        ground(size=40.0, c=(0.2, 0.2, 0.25)),
        obj("stand", name="Stand", children=forms + [stand("robotStand"), stand("bikeStand", (-3, 0, 1))]),
        audio("showroomMusic", "showroom_music", 0.5, loop=True, awake=True, name="ShowroomMusic",
              music=True),
        audio("click", "click", name="ClickSound"),
        audio("bikeSound", "bike_engine", name="BikeSound"),
        audio("ufoSound", "ufo_hum", name="UFOSound"),
        obj("shop", name="Shop", comps=[comp(
            "inappurchase", playerIndex=0, _Player=entries, buy_btn=ref("buyBtn"),
            play=ref("playBtn"), locked=ref("lockedMark"), watchVideo_pnl=ref("videoPanel"),
            score_txt=ref("coins"), price_txt=ref("price"), punchPower_img=ref("punchBar"),
            SEffectPower_img=ref("effectBar"), Damage_img=ref("damageBar"),
            musicManager=ref("showroomMusic"), clickManager=ref("click"), soundClick="click",
            volumeBtn=ref("volumeBtn"), volumeSprite=["sound_off", "sound_on"],
            bike_AS=ref("bikeSound"), UFO_AS=ref("ufoSound"), loading_pnl=ref("loadingPanel"),
            loading_bar=ref("loadBar"))]),
        canvas("ui", [
            image("coinsIcon", rect(370, -320, 44, 44), sprite="coin", name="CoinsIcon"),
            text("coins", "$: 0", rect(500, -320, 200, 50), size=36, name="Coins",
                 align="MiddleLeft", display=True),
            text("price", "", rect(0, 200, 400, 50), size=44, name="Price", display=True),
            image("lockedMark", rect(0, -120, 120, 120), sprite="lock", name="Locked",
                  active=False),
            panel("statsPanel", name="Stats", layout=rect(-515, -95, 240, 210), c=(1, 1, 1),
                  alpha=1.0, sprite="panel"),
            text("punchLabel", "PUNCH", rect(-520, -180, 160, 30), size=24, name="PunchLabel",
                 display=True),
            bar_back("punchBack", rect(-520, -150, 200, 20), name="PunchBack"),
            bar("punchBar", rect(-520, -150, 200, 20), name="PunchBar"),
            text("effectLabel", "POWER", rect(-520, -110, 160, 30), size=24, name="PowerLabel",
                 display=True),
            bar_back("effectBack", rect(-520, -80, 200, 20), name="PowerBack"),
            bar("effectBar", rect(-520, -80, 200, 20), name="PowerBar"),
            text("damageLabel", "DAMAGE", rect(-520, -40, 160, 30), size=24, name="DamageLabel",
                 display=True),
            bar_back("damageBack", rect(-520, -10, 200, 20), name="DamageBack"),
            bar("damageBar", rect(-520, -10, 200, 20), name="DamageBar"),
            button("nextBtn", ">", rect(560, 120, 90, 90), shop("next"), name="Next_Btn",
                   icon="next"),
            button("backBtn", "<", rect(-560, 120, 90, 90), shop("Bck"), name="Back_Btn",
                   icon="back"),
            button("buyBtn", "BUY", rect(0, 280, 240, 80), shop("BuyYes"), name="Buy_Btn",
                   active=False, c=(0.8, 0.6, 0.1), icon="buy"),
            button("playBtn", "PLAY", rect(0, 280, 240, 80), shop("Play"), name="Play_Btn",
                   c=(0.1, 0.6, 0.2), icon="play"),
            button("homeBtn", "HOME", rect(-560, -320, 120, 50), shop("MainMenu"),
                   name="Home_Btn", icon="home"),
            # Its picture is the sound state: the showroom swaps its sprite.
            button("volumeBtn", None, rect(-460, -320, 56, 56), shop("Volume"),
                   name="Volume_Btn", c=(1, 1, 1), sprite="sound_on"),
            button("rateBtn", "RATE", rect(-360, -320, 120, 50), shop("RateUs"), name="Rate_Btn",
                   icon="rate"),
            button("moreBtn", "MORE", rect(-220, -320, 120, 50), shop("MoreGames"),
                   name="More_Btn", icon="more"),
            button("exitBtn", "EXIT", rect(580, -250, 110, 50), shop("ExitGame"),
                   name="Exit_Btn", c=(0.7, 0.15, 0.15), icon="exit"),
            panel("videoPanel", name="WatchVideo", active=False, layout=rect(0, 0, 600, 300),
                  c=(1, 1, 1), alpha=1.0, sprite="panel", children=[
                      text("videoText", "Not enough coins. Watch a video for free coins?",
                           rect(0, -60, 560, 100), size=26, name="Message"),
                      button("videoYes", "WATCH", rect(0, 80, 200, 70), shop("WatchVideoYes"),
                             name="Yes_Btn", c=(0.8, 0.6, 0.1), icon="video")]),
            panel("loadingPanel", name="Loading", active=False, c=(1, 1, 1), alpha=1.0,
                  sprite="loading_art", children=[
                      text("loadingText", "Loading...", rect(0, 180, 600, 60), size=44,
                           name="Label", display=True),
                      bar_back("loadBack", rect(0, 250, 800, 30), name="BarBack"),
                      bar("loadBar", rect(0, 250, 800, 30), name="Bar")]),
        ], name="Canvas"),
    ] + ad_objects()}


def scene_level_selection():
    icons = []
    for n in range(1, len(LEVELS) + 1):
        col, row = (n - 1) % 5, (n - 1) // 5
        icons.append(obj(
            "level%d" % n, name="Level%d" % n, layer="UI",
            comps=[rect(-400 + 200 * col, -80 + 200 * row, 150, 150),
                   comp("Image", color=color((1, 1, 1)), sprite="level_%d" % n),
                   comp("Button", onClick=[bind("levels", "LevelManager", "MadClick", n)]),
                   animator([("Pulse", 1.0, True)], "Pulse", enabled=False)],
            # The number is on the icon's picture; its caption sits under it. The lock, the
            # second child, covers the icon until the level opens.
            children=[text("levelNo%d" % n, "LEVEL %d" % n, rect(0, 92, 150, 30), size=26,
                           name="Number", display=True),
                      image("lock%d" % n, fill(), sprite="lock", name="Lock")]))
    return {"objects": [
        scene_camera(),
        canvas("ui", [
            obj("levels", name="LevelManager", layer="UI",
                comps=[comp("LevelManager", MadIcons=[ref("level%d" % n) for n in range(1, len(LEVELS) + 1)],
                            SceneToNavigate="Loading", needHighPowerRobot_pnl=ref("powerPanel"))]),
            image("background", fill(), sprite="loading_art", name="Background", alpha=0.55,
                  raycast=False),
            text("title", "SELECT LEVEL", rect(0, -290, 700, 80), size=72, name="Title",
                 display=True),
            panel("grid", name="Levels", alpha=0.0, children=icons),
            button("backBtn", "BACK", rect(-540, 300, 160, 60),
                   [bind("levels", "LevelManager", "Back")], name="Back_Btn", icon="back"),
            button("resetBtn", "RESET", rect(540, 300, 160, 60),
                   [bind("levels", "LevelManager", "Reset")], name="Reset_Btn",
                   c=(0.7, 0.15, 0.15), icon="reset"),
            panel("powerPanel", name="NeedPower", layout=rect(0, 0, 600, 200), c=(1, 1, 1),
                  alpha=1.0, sprite="panel", children=[
                text("powerText", "This level needs a stronger robot.", fill(), size=28,
                     name="Message")]),
        ], name="Canvas"),
    ] + ad_objects()}


def scene_loading():
    return {"objects": [
        scene_camera(),
        canvas("ui", [
            obj("loader", name="Loader", layer="UI",
                comps=[comp("loading_handler", TutorialWindow=ref("tutorialWindow"),
                            loading_bar=ref("loadBar"))]),
            image("loadingArt", fill(), sprite="loading_art", name="Picture", raycast=False),
            image("tipBack", rect(0, 120, 960, 56), sprite="bar", c=(0, 0, 0), alpha=0.55,
                  name="TipBack", raycast=False),
            text("tip", "Tip: turn into a bike to cross the city fast.", rect(0, 120, 900, 50),
                 size=28, name="Tip"),
            bar_back("loadBack", rect(0, 250, 800, 30), name="BarBack"),
            bar("loadBar", rect(0, 250, 800, 30), name="Bar"),
            panel("tutorialWindow", name="Tutorial", layout=rect(0, 0, 700, 360), c=(1, 1, 1),
                  alpha=1.0, sprite="panel", children=[
                text("tutorialText", "Watch how the robot arrives in the city?",
                     rect(0, -100, 640, 100), size=30, name="Message"),
                obj("choices", name="Choices", layer="UI", comps=[fill()],
                    children=[
                        button("skipBtn", "SKIP", rect(-150, 100, 220, 80),
                               [bind("loader", "loading_handler", "SkipButton")], name="Skip_Btn",
                               icon="skip"),
                        button("introBtn", "WATCH", rect(150, 100, 220, 80),
                               [bind("tutorialWindow", "Wellcome", "StartButton")],
                               name="Watch_Btn", c=(0.1, 0.6, 0.2), icon="video")]),
            ], extra=[comp("Wellcome", panel=ref("choices"), SpawnButtons=ref("introLoading"),
                           MissileButtons=ref("introText"))]),
            text("introText", "The helicopter is on its way...", rect(0, 180, 700, 50), size=28,
                 name="IntroText", active=False),
            panel("introLoading", name="IntroLoading", active=False,
                  layout=rect(0, 250, 820, 50), alpha=0.5,
                  extra=[comp("LoadingTutorial", loading_bar=ref("introBar"))],
                  children=[bar("introBar", rect(0, 0, 800, 30), c=(0.2, 0.8, 0.3), name="Bar")]),
        ], name="Canvas"),
    ] + ad_objects()}
