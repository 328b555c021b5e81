#pragma once
// Hit points of anything a missile can damage: a bar that shows the remaining fraction, a
// damage popup per hit, and the owner's death hook (Enemy::Dead) at zero. Damage arrives only
// through ApplyDamage.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/ui/Image.h"

#include <string>

namespace Missiles {

class HitPoint : public rc::Behaviour {
public:
    float MaxHitPoint = 100;
    float CurrentPoint = 0;      // set to MaxHitPoint on start; never stored below 0 after a hit
    rc::TemplateRef PopUpPrefab; // its first child carries the popup's 3D text
    rc::ObjectRef PointBars;
    rc::Ref<rc::Image> CurrentHitPoint; // the bar, scaled horizontally by the ratio
    float _hitRatio = 0;

    // Seconds a damage popup stays up.
    static constexpr double kPopUpLife = 3;
    // Radius of the random scatter of popups round the object.
    static constexpr float kPopUpScatter = 0.4f;

    void onStart() override;

    void ApplyDamage(float amount);
    void UpdatePointsBars();
    void InstancePopUp(std::string popUpText);
    void Dead();
};

// A damage as the popup shows it, in the invariant general number format: the shortest
// digits that read back as the same float ("10", "2.5", "0.0001", "1E+07").
std::string formatDamage(float amount);

} // namespace Missiles
