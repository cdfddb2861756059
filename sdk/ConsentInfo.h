// What the consent gate publishes once the player's answer is known.
#pragma once

namespace Corvane {

enum class ConsentState { Unknown = 0, Applies = 1, DoesNotApply = 2 };

struct ConsentInfo {
    // The field carries its type's name; the type is then spelt in full.
    Corvane::ConsentState ConsentState = Corvane::ConsentState::Unknown;
    bool ConsentVerified = false;
    bool AnalyticsConsentGiven = true;
    bool AdvertiseConsentGiven = true;

    ConsentInfo() = default;
    explicit ConsentInfo(Corvane::ConsentState state) : ConsentState(state) {}
    ConsentInfo(Corvane::ConsentState state, bool verified, bool analytics, bool advertise)
        : ConsentState(state), ConsentVerified(verified), AnalyticsConsentGiven(analytics),
          AdvertiseConsentGiven(advertise) {}
};

} // namespace Corvane
