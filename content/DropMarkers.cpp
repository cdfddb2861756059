/*
 * Polls the hero once a frame instead of being told of changes: dropTarget places and shows one
 * ring, refusedAt and refusedPoint drive the other. Without a hero both rings are switched off.
 */
#include "content/DropMarkers.h"

#include <cmath>

#include "battle/Slot.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace content {

// A negative refusedAt means no refusal. One at 10.0 shows until just before 10.6.
bool DropMarkers::ShowsRefused(const Character& figure) {
    double since = engine::Time::time() - figure.refusedAt;
    return figure.refusedAt >= 0 && since < kRefusedSeconds;
}

void DropMarkers::OnAfterFrame() {
    Slot* slot = hero ? hero->dropTarget.get() : nullptr;
    if (target) {
        if (slot) target->transform()->SetPosition(slot->transform()->position());
        // Placed before it is switched on, so the ring does not appear at its old spot.
        if (target->activeSelf() != (slot != nullptr)) target->SetActive(slot != nullptr);
    }
    bool showRefused = hero && ShowsRefused(*hero.get());
    if (refused) {
        if (showRefused) {
            // Swells and fades out over its short life.
            float t = float((engine::Time::time() - hero->refusedAt) / kRefusedSeconds);
            refused->transform()->SetPosition(hero->refusedPoint);
            // Grows from 0.7 to 1.3 times full size, passing 1.0 halfway.
            refused->transform()->SetLocalScale(engine::Vec3::One() * (0.7f + 0.6f * t));
        }
        if (refused->activeSelf() != showRefused) refused->SetActive(showRefused);
    }
}

} // namespace content
