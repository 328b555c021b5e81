#include "game/missiles/Enemy.h"

namespace Missiles {

Enemy::~Enemy() = default;

} // namespace Missiles
