// Root of a level's user interface: the directory of its panels, the level label, the play button and
// the review prompt.
#pragma once

#include <string>

#include "core/Event.h"
#include "core/StatedBehaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Text.h"

class GameManager;
class GG_UI_WinPanel;
class GG_UI_LosePanel;
class GG_UI_CurrencyPanel;
class GG_UI_Tutorial;
class GG_UI_MapPanel;
class HelperPanel;
class RequestStoreReview;
class SettingsPanel;

class UIManager : public StatedBehaviour {
  public:
    struct Example {
        engine::Ref<engine::GameObject> panel;
        void ExampleButton();
    };

    engine::Ref<engine::Text> levelText;
    engine::Ref<GG_UI_WinPanel> winPanel;
    engine::Ref<GG_UI_LosePanel> losePanel;
    engine::Ref<GG_UI_CurrencyPanel> currencyPanel;
    engine::Ref<GG_UI_Tutorial> tutorial;
    engine::Ref<GG_UI_MapPanel> mapPanel;
    engine::Ref<HelperPanel> helperPanel;
    engine::Ref<RequestStoreReview> reviewRequest;
    engine::Ref<SettingsPanel> settingsPanel;
    Example example;

    void OnEnable() override;
    void OnDisable() override;

    // The level label: the table's line for the locale, else the label the level has always shown.
    static std::string LevelCaption(int number);

    void SetVariable(GameManager* gm);
    void PLAYGAME();
    void ShowReviewPopup();
    void Example_ExampleButton();

  private:
    Connections events_; // ended in the disabled hook, and with the component
};
