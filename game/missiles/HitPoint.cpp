#include "game/missiles/HitPoint.h"

#include "game/missiles/Enemy.h"
#include "platform/core/World.h"
#include "platform/ui/TextMesh.h"

#include <charconv>

namespace Missiles {

std::string formatDamage(float amount) {
    char buf[32];
    auto result = std::to_chars(buf, buf + sizeof buf, amount);
    return std::string(buf, result.ptr);
}

void HitPoint::onStart() {
    CurrentPoint = MaxHitPoint;
}

void HitPoint::ApplyDamage(float amount) {
    CurrentPoint -= amount;
    // The bar shows the value before clamping, as the hit left it.
    UpdatePointsBars();
    InstancePopUp(formatDamage(amount));
    if (CurrentPoint <= 0) {
        CurrentPoint = 0;
        // Runs on every hit at zero: a death hook that must act once guards itself.
        Dead();
    }
}

void HitPoint::UpdatePointsBars() {
    _hitRatio = CurrentPoint / MaxHitPoint;
    if (rc::Image* bar = CurrentHitPoint.get()) {
        bar->transform().setLocalScale({_hitRatio, 1, 1});
    }
}

void HitPoint::InstancePopUp(std::string popUpText) {
    if (!PopUpPrefab) {
        return;
    }
    rc::World& w = world();
    const rc::Vec3 at = transform().position() + w.random().insideUnitSphere() * kPopUpScatter;
    rc::GameObject* popup = w.instantiate(PopUpPrefab, at, transform().rotation());
    if (!popup) {
        return;
    }
    w.destroy(*popup, kPopUpLife);
    if (rc::Transform* first = popup->transform().child(0)) {
        if (auto* text = first->gameObject().getComponent<rc::TextMesh>()) {
            text->text = std::move(popUpText);
        }
    }
}

void HitPoint::Dead() {
    if (auto* enemy = gameObject().getComponent<Enemy>()) {
        enemy->Dead();
    }
}

} // namespace Missiles
