/*
 * Teaches each kind of element the first time it comes into view, remembering in the preferences
 * what was taught. Level events lead to LookSoon, which after a short delay runs Look; that queues
 * the untaught elements on screen in waiting_, and f_Show works through the queue one caption at a
 * time. Nothing is looked for before PlayGame, and GameOver ends both looking and showing. The
 * camera events keep cameraStill_, which holds back the next line while the view moves.
 */
#include "ui/GG_UI_ElementCaptions.h"

#include <algorithm>

#include "battle/BattleEvents.h"
#include "battle/Character.h"
#include "battle/CharacterUpgrade.h"
#include "battle/Chest.h"
#include "battle/Lock.h"
#include "battle/LockKey.h"
#include "core/EventManager.h"
#include "core/TextTable.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "ui/GG_UI_Caption.h"

namespace {

using Element = GG_UI_ElementCaptions::Element;

// Judged by the object's position alone, on a screen of 720 by 1280: one whose position lies just
// past the edge does not count, even if part of it shows. Without the z test a point behind the
// camera could project into these bounds.
bool OnScreen(const engine::Camera& camera, const engine::Component& thing) {
    if (!thing.gameObject()->activeInHierarchy()) return false;
    engine::Vec3 p = camera.WorldToScreenPoint(thing.transform()->position());
    return p.z > 0 && p.x >= 0 && p.x <= 720 && p.y >= 0 && p.y <= 1280;
}

template <class T> bool AnyOnScreen(const engine::Camera& camera) {
    for (const T* thing : engine::FindObjectsOfType<T>())
        if (OnScreen(camera, *thing)) return true;
    return false;
}

bool BossOnScreen(const engine::Camera& camera) {
    for (const Character* figure : engine::FindObjectsOfType<Character>())
        if (figure->boss && !figure->fall && OnScreen(camera, *figure)) return true;
    return false;
}

const GG_UI_ElementCaptions::Teaching* TeachingOf(Element element) {
    for (const auto& teaching : GG_UI_ElementCaptions::Teachings())
        if (teaching.element == element) return &teaching;
    return nullptr;
}

} // namespace

const std::vector<GG_UI_ElementCaptions::Teaching>& GG_UI_ElementCaptions::Teachings() {
    static const std::vector<Teaching> teachings = {
        {Element::Pickup, "caption.pickup", "caption_seen_pickup"},
        {Element::Lock, "caption.lock", "caption_seen_lock"},
        {Element::Key, "caption.key", "caption_seen_key"},
        {Element::Chest, "caption.chest", "caption_seen_chest"},
        {Element::Boss, "caption.boss", "caption_seen_boss"},
    };
    return teachings;
}

bool GG_UI_ElementCaptions::Seen(Element element) {
    const Teaching* teaching = TeachingOf(element);
    return teaching && engine::Prefs::GetInt(teaching->seenKey, 0) != 0;
}

void GG_UI_ElementCaptions::OnEnable() {
    events_ += EventManager::PlayGame.Connect(this, &GG_UI_ElementCaptions::PlayGame);
    events_ += EventManager::CameraMoveCompleted.Connect(this, &GG_UI_ElementCaptions::CameraMoveCompleted);
    events_ += EventManager::CameraMoveNextPoint.Connect(this, &GG_UI_ElementCaptions::CameraMoves);
    events_ += EventManager::CameraMoveManuelPos.Connect(this, &GG_UI_ElementCaptions::CameraMovesTo);
    events_ += EventManager::FightManagerCompleted.Connect(this, &GG_UI_ElementCaptions::LookSoon);
    events_ += EventManager::LockFightWinAdd.Connect(this, &GG_UI_ElementCaptions::LookSoon);
    events_ += EventManager::CharacterPlace.Connect(this, &GG_UI_ElementCaptions::LookSoonAfter);
    events_ += EventManager::GameOver.Connect(this, &GG_UI_ElementCaptions::GameOver);
}

void GG_UI_ElementCaptions::OnDisable() {
    events_.Clear();
}

void GG_UI_ElementCaptions::PlayGame() {
    // Before PLAY the map strip and the buttons hold the screen, and nothing is being played yet.
    levelStarted_ = true;
    LookSoon();
}

void GG_UI_ElementCaptions::LookSoon() {
    // Events often come in bursts; those arriving while a look is pending need none of their own,
    // as Look reads the view only once the delay is over.
    if (!levelStarted_ || gameOver_ || looking_.IsRunning()) return;
    looking_ = StartRoutine(f_Look());
}

void GG_UI_ElementCaptions::LookSoonAfter(Character*) {
    LookSoon();
}

void GG_UI_ElementCaptions::CameraMoves() {
    cameraStill_ = false;
}

void GG_UI_ElementCaptions::CameraMovesTo(engine::Transform*) {
    CameraMoves();
}

void GG_UI_ElementCaptions::CameraMoveCompleted() {
    cameraStill_ = true;
    // What the caption must keep clear of has moved with the camera.
    if (caption && caption->Shown()) caption->Show(caption->ShownText());
    LookSoon();
}

engine::Routine GG_UI_ElementCaptions::f_Look() {
    co_await engine::Seconds(kSettleSeconds);
    Look();
}

// The order of these checks is the order of teaching: a lock and a chest found in the same look
// are queued lock first.
std::vector<Element> GG_UI_ElementCaptions::InView() const {
    std::vector<Element> found;
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return found;
    if (AnyOnScreen<CharacterUpgrade>(*camera)) found.push_back(Element::Pickup);
    if (AnyOnScreen<Lock>(*camera)) found.push_back(Element::Lock);
    if (AnyOnScreen<LockKey>(*camera)) found.push_back(Element::Key);
    if (AnyOnScreen<Chest>(*camera)) found.push_back(Element::Chest);
    if (BossOnScreen(*camera)) found.push_back(Element::Boss);
    return found;
}

void GG_UI_ElementCaptions::Look() {
    if (gameOver_) return;
    bool everySeen = std::all_of(Teachings().begin(), Teachings().end(),
                                 [](const Teaching& t) { return Seen(t.element); });
    if (everySeen) return;
    // An element already waiting is not queued twice, and the one being shown is kept out by Seen,
    // since f_Show marks it before showing.
    for (Element element : InView())
        if (!Seen(element) && std::find(waiting_.begin(), waiting_.end(), element) == waiting_.end())
            waiting_.push_back(element);
    // A running f_Show tests waiting_ again after each line, so it picks up new entries by itself;
    // a second routine would fight it for the one caption.
    if (!waiting_.empty() && !showing_.IsRunning()) showing_ = StartRoutine(f_Show());
}

bool GG_UI_ElementCaptions::TutorialUp() const {
    return tutorialCaption && tutorialCaption->gameObject()->activeInHierarchy();
}

engine::Routine GG_UI_ElementCaptions::f_Show() {
    while (!waiting_.empty() && !gameOver_) {
        // One line at a time: the tutorial's goes first, and takes the place back whenever it shows again.
        while (TutorialUp() || !cameraStill_)
            co_await engine::NextFrame();
        // The level may have ended during the wait, and GameOver empties waiting_, so front()
        // below would have nothing to read.
        if (gameOver_) break;
        Element element = waiting_.front();
        waiting_.erase(waiting_.begin());
        // A line cut short was already marked as seen when it first appeared; without this
        // exception the check below would skip its second showing.
        bool resumed = interrupted_ == element;
        interrupted_.reset();
        const Teaching* teaching = TeachingOf(element);
        std::string line = teaching ? core::TextTable::Line(teaching->textKey) : "";
        if (!teaching || line.empty() || (!resumed && Seen(element))) continue;
        // Marked and saved as the line goes up, not when it ends, so leaving the level halfway
        // through still counts as taught.
        engine::Prefs::SetInt(teaching->seenKey, 1);
        engine::Prefs::Save();
        if (caption) caption->Show(line);
        for (float shown = 0; shown < kShownSeconds && !gameOver_ && !TutorialUp();
             shown += engine::Time::deltaTime())
            co_await engine::NextFrame();
        if (caption) caption->Hide();
        // A line that ran its time goes on to the next in the queue. With the tutorial up, the
        // element returns to the front instead, and the wait at the top of the loop holds it until
        // the tutorial's caption is gone.
        if (gameOver_ || !TutorialUp()) continue;
        // Cut short by the hand: shown whole once the hand is done.
        waiting_.insert(waiting_.begin(), element);
        interrupted_ = element;
    }
}

void GG_UI_ElementCaptions::GameOver(bool) {
    // The flag stops a waiting or showing f_Show when it next resumes, and turns away later looks;
    // clearing the queue alone would let a pending Look fill it again.
    gameOver_ = true;
    waiting_.clear();
    if (caption) caption->Hide();
}
