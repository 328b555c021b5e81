/*
 * Turns each hit into a bar update, a popup and, at zero points, a death call. ApplyDamage runs
 * these steps in that order on CurrentPoint, which onStart fills. The popup text comes from
 * formatDamage, which lays out the digits of the amount itself.
 */
#include "game/missiles/HitPoint.h"

#include "game/missiles/Enemy.h"
#include "platform/core/World.h"
#include "platform/ui/TextMesh.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace Missiles {

// Splits the scientific form into sign, digits and exponent, then places the decimal point by
// hand: 2.5 gives the digits 25 with exponent 0.
std::string formatDamage(float amount) {
    if (std::isnan(amount)) {
        return "NaN";
    }
    if (std::isinf(amount)) {
        return amount > 0 ? "Infinity" : "-Infinity";
    }
    // The shortest digits that read back as the same float, laid out as the general format
    // does: fixed while the exponent is from -4 to below max(digits, 7), else "d.dddE+XX".
    char buf[32];
    const auto written =
        std::to_chars(buf, buf + sizeof buf, amount, std::chars_format::scientific).ptr;
    const std::string_view sci(buf, static_cast<std::size_t>(written - buf));
    const std::size_t e = sci.find('e');
    const bool negative = sci.front() == '-';
    std::string digits;
    for (char c : sci.substr(negative ? 1 : 0, e - (negative ? 1 : 0))) {
        if (c != '.') {
            digits += c;
        }
    }
    int exponent = 0;
    // from_chars accepts a minus sign but no plus, so a plus is skipped: "e+07" is read from "07",
    // "e-05" from "-05".
    std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(),
                    exponent);
    const int count = static_cast<int>(digits.size());

    std::string out = negative ? "-" : "";
    // 10000000 has one digit and exponent 7, so it becomes 1E+07, while 12345678 has eight digits
    // and stays fixed.
    if (exponent >= std::max(count, 7) || exponent < -4) {
        out += digits[0];
        if (count > 1) {
            out += '.';
            out.append(digits, 1);
        }
        const int magnitude = exponent < 0 ? -exponent : exponent;
        out += exponent < 0 ? "E-" : "E+";
        if (magnitude < 10) {
            out += '0';
        }
        out += std::to_string(magnitude);
    } else if (exponent < 0) {
        out += "0.";
        // 0.0025 has exponent -3, so two zeros go before the digits 25.
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    } else {
        const auto whole = static_cast<std::size_t>(exponent + 1);
        // 250 has the digits 25 and exponent 2: three whole places are needed, so one zero is
        // added.
        if (digits.size() < whole) {
            digits.append(whole - digits.size(), '0');
        }
        out.append(digits, 0, whole);
        if (digits.size() > whole) {
            out += '.';
            out.append(digits, whole);
        }
    }
    return out;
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
    // Scheduled before the text lookup, so a popup without a text child still disappears.
    w.destroy(*popup, kPopUpLife);
    if (rc::Transform* first = popup->transform().child(0)) {
        if (auto* text = first->gameObject().getComponent<rc::TextMesh>()) {
            text->text = std::move(popUpText);
        }
    }
}

void HitPoint::Dead() {
    // An object without an Enemy component stays in the world with zero points.
    if (auto* enemy = gameObject().getComponent<Enemy>()) {
        enemy->Dead();
    }
}

} // namespace Missiles
