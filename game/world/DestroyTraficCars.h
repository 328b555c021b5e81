#pragma once
// The trigger on a traffic car: a missile (or anything tagged "Give_Damage") replaces the car
// with its wreck and an explosion for 4 s and pays "+150", or "-100" for a police car.

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

class DestroyTraficCars : public rc::Behaviour {
public:
    rc::TemplateRef spwanCar;
    rc::TemplateRef blastPrticles;
    rc::ObjectRef particles;
    rc::ObjectRef dummyForCar;
    rc::ObjectRef _parent;
    rc::Ref<rc::AudioSource> audioS;

    static constexpr int kCarAward = 150;
    static constexpr int kPoliceCarAward = -100;
    static constexpr double kWreckSeconds = 4;

    void onStart() override;
    void onTriggerEnter(rc::Collider& other) override;
    void DestroyThings();
    void TXTDeactive();
};
