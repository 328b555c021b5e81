#pragma once
// What the purchase kill harness and its shopper agree on: the showroom's second robot, its
// price in the shipped content, and the harness's own round counter.

namespace shopping {

inline constexpr const char* kRobot = "Robo_Blaze";
inline constexpr int kPrice = 2000;
inline constexpr const char* kRound = "ShopRound";

} // namespace shopping
