// Shows the consent dialog again without changing the recorded consent (the settings' manage-data button).
// The consent gate owns the dialog; this is the one call the rest of the game makes into it.
#pragma once

namespace Corvane {

void ShowConsentDialogAgain();

} // namespace Corvane
