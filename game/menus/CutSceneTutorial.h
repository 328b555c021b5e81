#pragma once
// The level intro cut scene ("TutorialScene"): a helicopter carries the chosen robot towards
// the drop point while the camera steps through viewpoints every 3 s; within 5 units of the
// drop point the robot falls, and 4 s later the game goes on to "Loading". Levels 1..20 play
// entry (level - 1) mod 4; any other level plays entry 0.

#include "platform/core/Fields.h"
#include "platform/core/World.h"

#include <vector>

class CutSceneTutorial : public rc::Behaviour {
public:
    // One cut-scene set-up; the poses are the transforms of the named objects.
    struct Tutorial {
        rc::ObjectRef tutorialScene;          // this variant's set dressing
        rc::ObjectRef heliPos1;               // helicopter start pose
        rc::ObjectRef heliPos2;               // drop point
        std::vector<rc::ObjectRef> cameraPos; // camera viewpoints in order
    };

    // Declared order.
    int levelNo = 0;
    int playerIndex = 0;
    std::vector<rc::ObjectRef> players; // one robot per showroom index
    std::vector<Tutorial> _tutorial = std::vector<Tutorial>(2);
    int tutorialIndex = 0;
    int camPosIndex = 0;
    rc::ObjectRef camera;
    rc::ObjectRef helicpoter;
    float camPosChangeTimer = 0;
    bool isPandaDrop = false;

    static constexpr int kEntries = 4;
    static constexpr int kLastCycledLevel = 20;
    static constexpr float kApproachRate = 0.5f;
    static constexpr float kDropDistance = 5;
    static constexpr float kViewpointTime = 3;
    static constexpr double kLoadDelay = 4;

    void onCreate() override;
    void onStart() override;
    void onLateFrame() override;

    void PandaDrop();
    // Reached by a delayed call by name.
    void Loading();

private:
    rc::GameObject* robot() const;
    const Tutorial* entry() const;
    void setRobotFalling(bool falling);
};

template <> struct rc::RecordFields<CutSceneTutorial::Tutorial> {
    static void describe(RecordBuilder<CutSceneTutorial::Tutorial>& r) {
        r.field("tutorialScene", &CutSceneTutorial::Tutorial::tutorialScene)
            .field("heliPos1", &CutSceneTutorial::Tutorial::heliPos1)
            .field("heliPos2", &CutSceneTutorial::Tutorial::heliPos2)
            .field("cameraPos", &CutSceneTutorial::Tutorial::cameraPos);
    }
};
