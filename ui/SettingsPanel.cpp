/*
 * Connects the settings window's switches and slider to where their values are kept. Vibration
 * goes to the preference key and, once SetVariable has supplied it, the saved record; sound and
 * volume go through SoundManager, and ShowSound reads them back to refresh the controls. VOLUME
 * applies changes during a drag, while VOLUMESET saves the preferences when it ends.
 */
#include "ui/SettingsPanel.h"

#include <cmath>

#include "core/EventManager.h"
#include "core/GameData.h"
#include "core/SaveManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Prefs.h"
#include "sdk/ConsentDialogRequest.h"
#include "sdk/HapticFeedbackManager.h"
#include "sdk/SoundManager.h"

namespace {

void WriteSwitch(bool vibration) {
    engine::Prefs::SetInt(HapticFeedbackManager::kEnabledKey, vibration ? 1 : 0);
}

} // namespace

// With the centre at (360, 640) and an offset of (0, -140), the button lands at (360, 780), below
// the middle.
void SettingsPanel::OnEnable() {
    events_ += EventManager::GameOver.Connect(this, &SettingsPanel::GameOver);
    ShowSound();
    // Screen y runs down.
    if (manageDataRect)
        manageDataRect->center = {kWindowCenter.x + kManageDataAnchor.x,
                                  kWindowCenter.y - kManageDataAnchor.y};
}

void SettingsPanel::OnDisable() {
    events_.Clear();
}

void SettingsPanel::SetVariable(GameData* data) {
    gameData = data;
    if (!data) return;
    if (on) on->SetActive(data->vibration);
    if (off) off->SetActive(!data->vibration);
    WriteSwitch(data->vibration);
}

void SettingsPanel::SetActive(bool value) {
    if (panel) panel->SetActive(value);
    if (openButton) openButton->SetActive(!value);
}

void SettingsPanel::GameOver(bool) {
    SetActive(false);
}

void SettingsPanel::VIBRATIONONOFF(bool active) {
    // Written before the record is checked, so the key follows the switch even when no record has
    // been supplied.
    WriteSwitch(active);
    if (!gameData) return;
    gameData->vibration = active;
    SaveManager::Save(*gameData);
}

void SettingsPanel::SOUNDONOFF(bool active) {
    SoundManager::SetMuted(!active);
    engine::Prefs::Save();
    ShowSound();
}

void SettingsPanel::VOLUME(float percent) {
    // Showing the stored volume moves the slider too; only a new value is written.
    int whole = static_cast<int>(std::lround(percent));
    // 79.6 rounds to 80; if 80 is already stored nothing is written, and the label shows the value
    // read back from SoundManager.
    if (whole != SoundManager::Volume()) SoundManager::SetVolume(whole);
    if (volumeText) volumeText->text = std::to_string(SoundManager::Volume()) + "%";
}

void SettingsPanel::VOLUMESET() {
    engine::Prefs::Save();
    SoundManager::Play("press");
}

void SettingsPanel::ShowSound() {
    bool muted = SoundManager::IsMuted();
    if (soundOn) soundOn->SetActive(!muted);
    if (soundOff) soundOff->SetActive(muted);
    if (volumeSlider) volumeSlider->SetValue(static_cast<float>(SoundManager::Volume()));
    if (volumeText) volumeText->text = std::to_string(SoundManager::Volume()) + "%";
}

void SettingsPanel::OnManageDataButtonPressed() {
    Corvane::ShowConsentDialogAgain();
}

void SettingsPanel::OnReportButtonPressed() {
    engine::Application::ReportProblem();
}
