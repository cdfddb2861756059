/*
 * Collects consent requests and confirms them through the delivery queue once an answer exists.
 * HandleConsent confirms at once when it can; otherwise the request waits until Answer releases
 * them all.
 */
#include "platform/services/ConsentDialog.h"

#include <utility>

namespace services {

ConsentDialog::ConsentDialog(const ServiceSettings& settings, DeliveryQueue& deliveries)
    : needsDialog_(settings.consentRegion == "eea"), deliveries_(deliveries) {}

void ConsentDialog::HandleConsent(const Owner& owner, std::function<void()> onConfirmed) {
    Waiting waiting{owner.Token(), std::move(onConfirmed)};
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
    // The list is emptied as it is taken, so a later answer, after ShowDialog, does not confirm
    // the same requests again.
    for (Waiting& waiting : std::exchange(waiting_, {}))
        Confirm(std::move(waiting));
}

void ConsentDialog::Confirm(Waiting waiting) {
    if (waiting.onConfirmed) deliveries_.PostIn(0, std::move(waiting.owner), std::move(waiting.onConfirmed));
}

} // namespace services
