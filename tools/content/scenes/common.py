"""Objects that several scenes share: the ad objects, music, cameras, ground and the robot
forms as shown outside play."""

from content.blocks import ROBOT_STATES, animator, comp, model, obj


def ad_objects():
    """The two ad objects every menu and gameplay scene has; a copy that a later scene brings
    along destroys itself in favour of the launch scene's survivor."""
    return [
        obj("adsManager", name="AdsManager", tag="AdsManager",
            comps=[comp("Dontdestroyonload_One"), comp("InterstitialAds"), comp("RewardedVideo"),
                   comp("InterstitialRewarded"), comp("videoAdManager")]),
        obj("bigBannerAd", name="BigBannerAd", tag="BigBannerAd",
            comps=[comp("Dontdestroyonload_One"), comp("BigBannerAd")]),
    ]


def music_object():
    return obj("music", name="Music", tag="Music",
               comps=[comp("Dontdestroyonload_sound"),
                      comp("AudioSource", clip="menu_music", volume=0.5, loop=True,
                           playOnAwake=True, group="Music")])


def scene_camera(oid="mainCamera", pos=(0, 3, -8), rot=(10, 0, 0), name="Main Camera"):
    return obj(oid, name=name, tag="MainCamera", pos=pos, rot=rot,
               comps=[comp("Camera", fieldOfView=60.0, nearClipPlane=0.3, farClipPlane=1000.0)])


def ground(oid="ground", size=400.0, c=(0.3, 0.32, 0.3)):
    return obj(oid, name="Ground", layer="Ground", pos=(0, -0.5, 0),
               comps=[comp("BoxCollider", size=[size, 1.0, size], navArea="Walkable"),
                      model("Ground", c)])


def robot_model(oid, robot, pos=(0, 0, 0), rot=(0, 180, 0), extra=None, children=None,
                active=None, name=None, tag=None, layer=None):
    comps = [model(robot["label"]), animator(ROBOT_STATES, "Idle")] + (extra or [])
    return obj(oid, name=name or robot["key"], tag=tag, layer=layer, active=active, pos=pos,
               rot=rot, comps=comps, children=children)


def bike_model(oid, robot, pos, name, extra=None, children=None, active=None, tag=None,
               layer=None, rot=None):
    return obj(oid, name=name, tag=tag, layer=layer, active=active, pos=pos, rot=rot,
               comps=[model(robot["label"] + "_Bike")] + (extra or []), children=children)


def ufo_model(oid, robot, pos, name, extra=None, children=None, active=None, tag=None,
              layer=None, rot=None):
    return obj(oid, name=name, tag=tag, layer=layer, active=active, pos=pos, rot=rot,
               comps=[model(robot["label"] + "_UFO")] + (extra or []),
               children=children)
