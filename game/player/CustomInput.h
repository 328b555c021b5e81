#pragma once
// The UFO form's flight input: the fly joystick ("Joystick_Fly") and the up-down joystick
// ("Joystick_UpDown") become the flight controller's eight feeds, each 0 or 1. Forward and
// backward react to any deflection; the other six need more than half a deflection.

#include "platform/core/World.h"
#include "platform/packages/FlightController.h"
#include "platform/ui/Joystick.h"

class CustomInput : public rc::Behaviour {
public:
    rc::Ref<rc::FlightController> flight;
    rc::Ref<rc::Joystick> flyStick, upDownStick;
    float farword_Value = 0, backword_Value = 0;
    float turuRight_Value = 0, turuLeft_Value = 0;
    float flyUp_Value = 0, flyDown_Value = 0;
    float starfRight_Value = 0, starfLeft_Value = 0;

    static constexpr float kThreshold = 0.5f;

    void onStart() override;
    void onFrame() override;

private:
    void lookUp();
};
