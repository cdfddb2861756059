/*
 * Passes the request on to the consent service, or logs a line and returns when there are no
 * services.
 */
#include "sdk/ConsentDialogRequest.h"

#include "platform/engine/Log.h"
#include "sdk/SdkServices.h"

namespace Corvane {

void ShowConsentDialogAgain() {
    services::Services* all = SdkServices::Get();
    if (!all) {
        engine::Log::Write("consent: no consent dialog in this run");
        return;
    }
    all->Consent().ShowDialog();
}

} // namespace Corvane
