// Teaches each element of a level the first time one comes into view: a pick-up, a lock, a key, a chest,
// a boss. Its caption shows for a few seconds, once: the element is then stored as seen, so no later level
// (nor this one played again) shows it. Whatever level first shows an element teaches it.
#pragma once

#include <optional>
#include <vector>

#include "core/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {
class Transform;
}
class Character;
class GG_UI_Caption;

class GG_UI_ElementCaptions : public engine::Component {
  public:
    enum class Element { Pickup, Lock, Key, Chest, Boss };
    static constexpr float kShownSeconds = 4;
    // A floor slides in or out for this long before what it carries is where it stays.
    static constexpr float kSettleSeconds = 0.6f;

    struct Teaching {
        Element element;
        const char* textKey; // its line in the text table
        const char* seenKey; // stored as 1 once shown
    };
    static const std::vector<Teaching>& Teachings();
    static bool Seen(Element element);

    engine::Ref<GG_UI_Caption> caption;
    // The tutorial's own caption: an element waits while it is up.
    engine::Ref<GG_UI_Caption> tutorialCaption;

    void OnEnable() override;
    void OnDisable() override;

    void PlayGame();
    void LookSoon();
    void LookSoonAfter(Character* character);
    void CameraMoves();
    void CameraMovesTo(engine::Transform* target);
    void CameraMoveCompleted();
    void GameOver(bool win);

    // The elements on screen now, in teaching order, seen or not.
    std::vector<Element> InView() const;

  private:
    engine::Routine f_Look();
    engine::Routine f_Show();
    void Look();
    bool TutorialUp() const;

    bool levelStarted_ = false;
    bool gameOver_ = false;
    // A caption is placed by what the camera shows: only once it is still.
    bool cameraStill_ = false;
    std::vector<Element> waiting_;       // in view, not yet shown
    std::optional<Element> interrupted_; // stored as seen, but cut short
    engine::RoutineHandle looking_;
    engine::RoutineHandle showing_;
    Connections events_; // ended in the disabled hook, and with the component
};
