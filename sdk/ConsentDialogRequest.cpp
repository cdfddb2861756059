#include "sdk/ConsentDialogRequest.h"

#include "platform/engine/Log.h"
#include "sdk/GameServices.h"

namespace Corvane {

void ShowConsentDialogAgain() {
    services::Services* all = GameServices::Get();
    if (!all) {
        engine::Log::Write("consent: no consent dialog in this run");
        return;
    }
    all->Consent().ShowDialog();
}

} // namespace Corvane
