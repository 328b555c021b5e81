/*
 * Keeps the marker in the index that the minimap walks. Once refresh() has seen an empty target,
 * enabling the marker again no longer adds it.
 */
#include "platform/packages/MinimapMarker.h"

#include "platform/packages/ComponentIndex.h"

namespace rc {

bool MinimapMarker::refresh() {
    if (!removed_ && target.empty()) {
        removed_ = true;
        ComponentIndex<MinimapMarker>::remove(world(), *this);
    }
    return !removed_;
}

void MinimapMarker::onEnable() {
    if (!removed_) {
        ComponentIndex<MinimapMarker>::add(world(), *this);
    }
}

void MinimapMarker::onDisable() {
    ComponentIndex<MinimapMarker>::remove(world(), *this);
}

} // namespace rc
