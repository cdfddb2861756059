/*
 * Settles the consent question and tells callers through the delivery queue. HandleConsent either
 * confirms at once or parks the caller in waiting_, and Answer empties that list when the player
 * decides. answered_ picks between the two paths; a valid stored answer, a region without a dialog
 * or Answer itself sets it.
 */
#include "platform/services/ConsentDialog.h"

#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace services {

ConsentDialog::ConsentDialog(const ServiceSettings& settings, DeliveryQueue& deliveries)
    : needsDialog_(settings.consentRegion == "eea"), deliveries_(deliveries) {}

void ConsentDialog::HandleConsent(const Owner& owner, std::function<void()> onConfirmed) {
    Waiting waiting{owner.Token(), std::move(onConfirmed)};
    if (!answered_) ReadStoredAnswer();
    // Consent given by region stays in memory: StoreAnswer runs for a player's answer alone, so
    // the stored key is not written here.
    if (!needsDialog_ && !answered_) {
        hasUserConsent_ = true;
        answered_ = true;
    }
    if (answered_) return Confirm(std::move(waiting));
    dialogShown_ = true;
    waiting_.push_back(std::move(waiting));
}

void ConsentDialog::Answer(bool consent) {
    if (!dialogShown_) return;
    dialogShown_ = false;
    hasUserConsent_ = consent;
    answered_ = true;
    StoreAnswer(consent);
    // The list is emptied before the loop starts, so no parked callback can be confirmed twice.
    for (Waiting& waiting : std::exchange(waiting_, {}))
        Confirm(std::move(waiting));
}

void ConsentDialog::Confirm(Waiting waiting) {
    if (waiting.onConfirmed) deliveries_.PostIn(0, std::move(waiting.owner), std::move(waiting.onConfirmed));
}

// Read when first asked rather than at creation: the storage is opened by then.
void ConsentDialog::ReadStoredAnswer() {
    if (!engine::Prefs::HasKey(kAnswerKey)) return;
    int stored = engine::Prefs::GetInt(kAnswerKey, -1);
    if (engine::Prefs::KindOf(kAnswerKey) != engine::Prefs::Kind::Int || (stored != 0 && stored != 1)) {
        engine::Log::Write(engine::Prefs::FilePath() + ": " + kAnswerKey +
                           " is not 0 or 1; the consent question is asked again");
        return;
    }
    hasUserConsent_ = stored == 1;
    answered_ = true;
}

// Written through at once: a launch killed before its next save must not ask again.
void ConsentDialog::StoreAnswer(bool consent) {
    engine::Prefs::SetInt(kAnswerKey, consent ? 1 : 0);
    if (!engine::Prefs::FilePath().empty()) engine::Prefs::Save();
}

} // namespace services
