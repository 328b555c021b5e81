#pragma once
// A spawn point that creates one configured enemy with its maximum health and, optionally,
// its patrol area.

#include "platform/core/World.h"
#include "platform/packages/EnemyAI.h"
#include "platform/packages/WaypointArea.h"

class EnemySpwanManager : public rc::Behaviour {
public:
    rc::TemplateRef enemyPrefab;
    rc::Ref<rc::EnemyAI> enemyController;
    rc::Ref<rc::WaypointArea> vWaypointArea; // optional: else the template's own area
    int enemyHealth = 0;

    void onStart() override;
};
