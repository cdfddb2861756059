// The consent gate. Until the consent dialog is wired in, the check returns at once.
#pragma once

#include "platform/engine/Component.h"

namespace Corvane {

class GdprConsentManager : public engine::Component {
  public:
    static void CheckForGdprConsent();
};

} // namespace Corvane
