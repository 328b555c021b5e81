#pragma once
// The loading scene between level choice and gameplay: a tutorial prompt on the first entries,
// then a 10 s bar that leads into "MainScene"; and the shorter 4 s screen on the way into the
// intro cut scene "TutorialScene".

#include "game/menus/TimedBar.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"

class loading_handler : public rc::Behaviour {
public:
    rc::ObjectRef TutorialWindow;
    rc::Ref<rc::Image> loading_bar;

    static constexpr float kFillRate = 0.1f; // 10 s to full

    void onStart() override;
    void onFrame() override;

    // The prompt's skip button: never show the prompt again, start the bar.
    void SkipButton();
    void AfterLoading();

    bool loading() const { return isLoading; }

private:
    void startBar();
    bool isLoading = false;
    menus::TimedBar bar_;
};

class LoadingTutorial : public rc::Behaviour {
public:
    rc::Ref<rc::Image> loading_bar;

    static constexpr float kFillRate = 0.25f; // 4 s to full

    void onStart() override;
    void onFrame() override;
    void AfterLoading();

private:
    bool isLoading = false;
    menus::TimedBar bar_;
};
