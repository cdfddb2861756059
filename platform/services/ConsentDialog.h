// The consent dialog package. In the "eea" region its dialog stays up until the player answers; in any
// other region no dialog is shown and consent is recorded as given. A confirmation callback runs in a later
// frame, once the flow is complete. The player's answer is kept in the device's storage, so a later launch
// confirms at once with it, in any region, and asks nothing.
#pragma once

#include <functional>
#include <vector>

#include "platform/services/DeliveryQueue.h"
#include "platform/services/Owner.h"
#include "platform/services/ServiceSettings.h"

namespace services {

class ConsentDialog {
  public:
    // The storage key of the player's answer: 1 consent given, 0 refused.
    static constexpr const char* kAnswerKey = "consent_answer";

    ConsentDialog(const ServiceSettings& settings, DeliveryQueue& deliveries);

    // The consent recorded by the package; false until given.
    bool HasUserConsent() const { return hasUserConsent_; }
    // Shows the dialog when the region needs it and no answer is recorded yet; `onConfirmed` runs in a later
    // frame once the flow is complete, unless `owner` is gone by then.
    void HandleConsent(const Owner& owner, std::function<void()> onConfirmed);
    // Shows the dialog again, whatever is recorded (managing one's data); the answer replaces the record,
    // the stored one too.
    void ShowDialog() { dialogShown_ = true; }

    // The player's side.
    bool IsDialogShown() const { return dialogShown_; }
    // Ignored while no dialog is shown.
    void Answer(bool consent);

  private:
    struct Waiting {
        OwnerToken owner;
        std::function<void()> onConfirmed;
    };

    void Confirm(Waiting waiting);
    void ReadStoredAnswer();
    static void StoreAnswer(bool consent);

    bool needsDialog_;
    DeliveryQueue& deliveries_;
    bool hasUserConsent_ = false;
    bool answered_ = false;
    bool dialogShown_ = false;
    std::vector<Waiting> waiting_;
};

} // namespace services
