// The in-game settings window: the vibration and sound switches, the volume and the manage-data button.
// The vibration switch is kept in the saved record and in "haptic_enabled", which the haptics entry reads;
// every level start copies the record's flag into the key, so a key that drifted is repaired. The sound
// switch and the volume are kept in the sound entry's own keys.
#pragma once

#include "core/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Text.h"
#include "platform/engine/Widget.h"

struct GameData;

class SettingsPanel : public engine::Component {
  public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> openButton;
    // The two faces of the vibration switch; exactly one is shown.
    engine::Ref<engine::GameObject> on, off;
    // The same for sound; the volume's slider (0 to 100) and its label ("80%").
    engine::Ref<engine::GameObject> soundOn, soundOff;
    engine::Ref<engine::Slider> volumeSlider;
    engine::Ref<engine::Text> volumeText;
    engine::Ref<engine::Widget> manageDataRect;
    GameData* gameData = nullptr;

    // Where the manage-data button sits: this far from the window's centre (y up).
    static constexpr engine::Vec2 kManageDataAnchor{0, -140};
    static constexpr engine::Vec2 kWindowCenter{360, 640};

    void OnEnable() override;
    void OnDisable() override;

    // Handed the saved record by the user-interface root when the level is set up.
    void SetVariable(GameData* data);
    void SetActive(bool value);
    void GameOver(bool value);
    void VIBRATIONONOFF(bool active);
    void SOUNDONOFF(bool active);
    // The slider moved: the volume is heard at once and shown, as a whole percent.
    void VOLUME(float percent);
    // The slider let go: the volume is stored for good and a press lets the player hear it.
    void VOLUMESET();
    // The sound switch's face, the slider and the volume label as stored.
    void ShowSound();
    void OnManageDataButtonPressed();
    // "report a problem": the run writes its replay and a short text beside it.
    void OnReportButtonPressed();

  private:
    Connections events_; // ended in the disabled hook, and with the component
};
