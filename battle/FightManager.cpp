/*
 * Gathers the figures of one fight, settles the outcome from their powers and plays it out with
 * timed moves and counts. AddCharacter fills the current arena, so its events must come before the
 * one that runs ControlArena, which turns the fighters to each other and starts Fight. The result
 * is fixed there, before any number moves; FightAnimation then follows the boss, plain win or loss
 * branch. EndFight puts an empty arena in place and reports completion.
 */
#include "battle/FightManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/BattleEvents.h"
#include "battle/Character.h"
#include "battle/HitFlash.h"
#include "battle/Slot.h"
#include "core/EventManager.h"
#include "core/Power.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Ease.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tween.h"
#include "sdk/HapticFeedbackManager.h"
#include "sdk/SoundManager.h"

namespace {

// Both the moves of a step and the routine's wait after it use this length, so the wait ends as
// the moves do; changing only one of them would break that.
constexpr float kStepSeconds = 1.0f;
// A plain win pushes the first enemy off in 1 s, the second in 1/2 s, the third in 1/3 s, ...
float PushOffSeconds(size_t k) {
    return 1.0f / static_cast<float>(k + 1);
}

int32_t Clamp32(double value) {
    // Converting a value that is not a number, or one outside the range, to an integer is
    // undefined in C++, so both cases are settled before the cast.
    if (std::isnan(value)) return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(value, lo, hi));
}

// x tween of the figure's world position, linear like every fight move.
engine::TweenHandle MoveX(Character* c, float x, float seconds) {
    return engine::Tween::MoveX(c->transform(), x, seconds).SetEase(engine::Ease::Linear);
}

// Counts the figure's power to `to`, showing every value on the way.
void CountTo(Character* c, int32_t to, float seconds) {
    engine::Ref<Character> figure = c;
    engine::Tween::Int(*c, c->healt, to, seconds,
                       [figure](int value) {
                           // Writes healt itself, not just the label: code that needs the starting
                           // power must read it before the count begins.
                           if (figure) figure->healt = value;
                       })
        .SetEase(engine::Ease::Linear)
        .OnUpdate(*c, [c] { c->WriteHealt(); });
}

// The winner's number swells to this size and back while it counts.
constexpr float kSwellScale = 1.2f;

// Drawn scaled about its own place on the screen, which moves with the figure.
void SwellLabel(engine::Text& label, float t) {
    bool on = t > 0 && t < 1;
    // Half a sine wave: 1 at the start, 1.2 at t = 0.5, and set back to exactly 1 at the end.
    label.drawScale = on ? 1 + (kSwellScale - 1) * std::sin(3.14159265f * t) : 1;
    const engine::Camera* camera = engine::Camera::Main();
    if (!on || !camera) return;
    engine::Vec3 at = camera->WorldToScreenPoint(label.transform()->position());
    label.drawPivot = {at.x, at.y};
}

// A count of the winner's number: the same count, its label swelling meanwhile.
void CountUpTo(Character* c, int32_t to, float seconds) {
    CountTo(c, to, seconds);
    engine::Text* label = c->healtText.get();
    // A figure without a label still gets its count; only the swelling is left out.
    if (!label) return;
    engine::Ref<engine::Text> text = label;
    engine::Tween::Float(*label, 0, 1, seconds, [text](float t) {
        if (text) SwellLabel(*text, t);
    }).SetEase(engine::Ease::Linear);
}

// The figure a blow lands on flashes white and bursts in its own colour.
void Flash(Character* c) {
    c->Struck();
    engine::Transform* body = c->mesh.get();
    if (!body) return;
    auto* flash = body->gameObject()->GetComponent<HitFlash>();
    // Added at the first blow and found again at later ones, so a body does not collect several.
    if (!flash) flash = body->gameObject()->AddComponent<HitFlash>();
    flash->Kick();
}

// The two fighters' bodies meet (drawn only; the fight's moves stay where they are); none: apart again.
void Engage(Character* a, Character* b) {
    if (!a) return;
    // Without a second figure only `a` is let go, which is why the routine ends the meeting for
    // each fighter separately.
    if (!b) return a->feel.Engage(nullptr, nullptr, 0);
    // Widths of 1 and 2 give a reach of 1.5, the distance between middles at which the bodies
    // touch.
    float reach = (a->bodyWidth + b->bodyWidth) / 2;
    a->feel.Engage(b->transform(), b->mesh.get(), reach);
    b->feel.Engage(a->transform(), a->mesh.get(), reach);
}

void FallOnArrival(engine::TweenHandle move, Character* c) {
    move.OnComplete(*c, [c] { c->Fall(); });
}

float SlotX(const engine::Ref<Slot>& slot, Character* fallback) {
    return slot ? slot->transform()->position().x : fallback->transform()->position().x;
}

// With no slot or no fall point the target is the figure's own x, so it stays in place for the
// length of the move and then falls.
float FallPointX(Character* c) {
    Slot* slot = c->currentSlot.get();
    if (slot && slot->fallPoint) return slot->fallPoint->position().x;
    return c->transform()->position().x;
}

} // namespace

int32_t FightManager::AddClamped(int64_t a, int64_t b) {
    return AddPowers(a, b);
}

int32_t FightManager::Arena::EnemysTotalDamage() const {
    // Summed in 64 bits, so several large powers cannot overflow before AddClamped brings the
    // total back to 32.
    int64_t total = 0;
    for (const auto& enemy : teamEnemy)
        if (enemy) total += enemy->healt;
    return AddClamped(total, 0);
}

void FightManager::Arena::WinOrLose() {
    // AddCharacter takes only Enemy and Friendly figures, so once blocked these fighters are not
    // collected again.
    player->slotType = SlotType::Block;
    for (const auto& enemy : teamEnemy)
        if (enemy) enemy->slotType = SlotType::Block;
    int32_t total = EnemysTotalDamage();
    // A tie goes to the hero: 10 against 6 and 4 wins, 10 against 6 and 5 loses.
    if (player->healt < total)
        lose = true;
    else
        win = true;
}

void FightManager::OnEnable() {
    events_ += EventManager::FightManagerAddCharacter.Connect(this, &FightManager::AddCharacter);
    events_ += EventManager::FightManagerControlArena.Connect(this, &FightManager::ControlArena);
}

void FightManager::OnDisable() {
    events_.Clear();
}

void FightManager::AddCharacter(Character* c) {
    if (!c) return;
    Arena& arena = *currentArena;
    // An enemy reported twice is entered once, and the order of arrival is kept: the front enemy
    // is the one the hero faces, and the one checked for being a boss. Of the Friendly figures
    // only the first becomes the player.
    if (c->slotType == SlotType::Enemy) {
        if (std::find(arena.teamEnemy.begin(), arena.teamEnemy.end(), engine::Ref<Character>(c)) ==
            arena.teamEnemy.end())
            arena.teamEnemy.emplace_back(c);
    } else if (c->slotType == SlotType::Friendly && !arena.player) {
        arena.player = c;
    }
}

void FightManager::ControlArena() {
    Arena& arena = *currentArena;
    // A figure destroyed while the record was collecting no longer takes part.
    std::erase(arena.teamEnemy, nullptr);
    // An arena still lacking a side is kept, not replaced, and no completion is raised; figures
    // added later can complete it for the next call.
    if (!arena.player || arena.teamEnemy.empty()) return;
    arena.player->CharacterLookAt(arena.teamEnemy.front()->transform());
    for (const auto& enemy : arena.teamEnemy)
        enemy->CharacterLookAt(arena.player->transform());
    Fight();
}

void FightManager::Fight() {
    currentArena->WinOrLose();
    if (currentArena->lose) heroLost = true;
    StartRoutine(FightAnimation(currentArena));
}

// The arena is taken as a shared pointer by value, so the routine keeps its record alive across
// the waits and after EndFight has put a new one in currentArena.
engine::Routine FightManager::FightAnimation(std::shared_ptr<Arena> arena) {
    co_await engine::NextFrame();
    Character* player = arena->player.get();
    // Figures may have been destroyed during the frame just waited, so the record is cleaned
    // again. If a side is gone the fight still goes through EndFight, so that listeners hear of
    // its end.
    std::erase(arena->teamEnemy, nullptr);
    if (!player || arena->teamEnemy.empty()) {
        EndFight();
        co_return;
    }
    player->Push();
    for (const auto& enemy : arena->teamEnemy)
        enemy->Push();
    Engage(player, arena->teamEnemy.front().get());
    // A boss counts only when the hero wins and the boss stands first in the list; a fight lost to
    // a boss plays as an ordinary loss.
    bool bossFight = arena->win && arena->teamEnemy.front()->boss;
    if (!bossFight) SoundManager::Play("hit", std::min(wonInARow, kHighestHitPitch));

    if (bossFight) {
        // Push, pull back, final push: only the boss takes part, any other enemy is left standing.
        engine::Ref<Character> boss = arena->teamEnemy.front();
        // Measured once before anything moves, so that each repeat starts and ends at the same
        // places and numbers.
        BossMoves moves = BossMoves::Of(player, boss.get());
        // The first round has no pull back, so n rounds make n pushes and n - 1 pull backs: a
        // loopCount of 2 takes three steps, or three seconds.
        for (int i = 0; i < moves.loopCount; ++i) {
            if (i > 0) {
                if (!arena->player || !boss) break;
                BossPullBack(moves, arena->player.get(), boss.get());
                co_await engine::Seconds(kStepSeconds);
            }
            // Either figure may be destroyed during a wait, so both are checked again before each
            // move.
            if (!arena->player || !boss) break;
            SoundManager::Play("boss_hit");
            BossPush(moves, arena->player.get(), boss.get(), i == moves.loopCount - 1);
            co_await engine::Seconds(kStepSeconds);
        }
        if (arena->player) arena->player->WinFight();
        HapticFeedbackManager::SetHapticImpact(ImpactType::Success);
        ++wonInARow;
    } else if (arena->win) {
        PlainWin(*arena);
        co_await engine::Seconds(kStepSeconds);
        if (arena->player) arena->player->WinFight();
        HapticFeedbackManager::SetHapticImpact(ImpactType::Success);
        ++wonInARow;
    } else {
        Loss(*arena);
        co_await engine::Seconds(kStepSeconds);
        for (const auto& enemy : arena->teamEnemy) {
            if (!enemy) continue;
            enemy->WinFight();
            enemy->VictoryEnemy();
        }
        HapticFeedbackManager::SetHapticImpact(ImpactType::Warning);
        EventManager::GameOver.Raise(false);
    }
    // Letting go of the foe sends each body gliding back to its own place; a fighter left out here
    // would go on leaning towards its foe while that one is near.
    Engage(arena->player.get(), nullptr);
    for (const auto& enemy : arena->teamEnemy)
        Engage(enemy.get(), nullptr);
    EndFight();
}

void FightManager::PlainWin(Arena& arena) {
    Character* player = arena.player.get();
    // Taken before the counts below start, because they write the enemies' healt down to zero.
    int32_t gained = arena.EnemysTotalDamage();
    for (size_t k = 0; k < arena.teamEnemy.size(); ++k) {
        Character* enemy = arena.teamEnemy[k].get();
        float seconds = PushOffSeconds(k);
        FallOnArrival(MoveX(enemy, FallPointX(enemy), seconds), enemy);
        CountTo(enemy, 0, seconds);
        Flash(enemy);
    }
    player->feel.Jab();
    // The hero stops half a unit short of the front enemy's slot: a slot at x = 4 brings it to
    // 3.5.
    MoveX(player, SlotX(arena.teamEnemy.front()->currentSlot, arena.teamEnemy.front().get()) - 0.5f,
          kStepSeconds);
    CountUpTo(player, AddClamped(player->healt, gained), kStepSeconds);
}

// Takes the places and powers the whole boss fight swings between. A hero of 30 against a boss of
// 20 counts up to 50 in each push and returns to 30 in each pull back, so however many rounds are
// played the boss's power is gained once.
FightManager::BossMoves FightManager::BossMoves::Of(Character* player, Character* boss) {
    BossMoves m;
    m.playerStartPosX = player->transform()->position().x - 0.5f;
    m.playerEndPosX = SlotX(boss->currentSlot, boss) - 1.0f;
    m.playerStartHealt = player->healt;
    m.playerEndHealt = AddClamped(boss->healt, player->healt);
    m.enemyStartPosX = boss->transform()->position().x - 0.5f;
    m.enemyEndPosX = FallPointX(boss) - 0.5f;
    m.enemyStartHealt = boss->healt;
    return m;
}

void FightManager::BossPullBack(const BossMoves& m, Character* player, Character* boss) {
    MoveX(player, m.playerStartPosX, kStepSeconds);
    MoveX(boss, m.enemyStartPosX, kStepSeconds);
    // The numbers go back along with the places; without this the next push would start from the
    // end of the last one.
    CountTo(player, m.playerStartHealt, kStepSeconds);
    CountTo(boss, m.enemyStartHealt, kStepSeconds);
}

void FightManager::BossPush(const BossMoves& m, Character* player, Character* boss, bool last) {
    MoveX(player, m.playerEndPosX, kStepSeconds);
    engine::TweenHandle bossMove = MoveX(boss, m.enemyEndPosX, kStepSeconds);
    // Only the last push drops the boss and counts it to zero; after earlier ones it stays up,
    // ready to be pulled back.
    if (last) FallOnArrival(bossMove, boss);
    CountTo(boss, last ? 0 : m.enemyEndHealt, kStepSeconds);
    boss->Hit();
    player->feel.Jab();
    Flash(boss);
    CountUpTo(player, m.playerEndHealt, kStepSeconds);
}

void FightManager::Loss(Arena& arena) {
    Character* player = arena.player.get();
    FallOnArrival(MoveX(player, FallPointX(player), kStepSeconds), player);
    // Every winner takes the same even share of the hero's number on top of its own, read before the
    // hero's count-down: the winners' numbers rise as the hero's falls, never the other way.
    int32_t share =
        Clamp32(std::trunc(static_cast<float>(player->healt) / static_cast<float>(arena.teamEnemy.size())));
    // The winners gather half a unit past the hero's slot on x, not at the fall point the hero is
    // moving to.
    float besideHero = SlotX(player->currentSlot, player) + 0.5f;
    for (size_t k = 0; k < arena.teamEnemy.size(); ++k) {
        Character* enemy = arena.teamEnemy[k].get();
        float seconds = PushOffSeconds(k);
        MoveX(enemy, besideHero, seconds);
        // A hero of 10 beaten by three enemies gives 10 / 3, truncated to 3, so an enemy of 5
        // counts up to 8. The first takes 1 s to arrive and count, the second 1/2 s, the third 1/3
        // s.
        CountUpTo(enemy, AddClamped(enemy->healt, share), seconds);
    }
    CountTo(player, 0, kStepSeconds);
    arena.teamEnemy.front()->feel.Jab();
    Flash(player);
}

void FightManager::EndFight() {
    // Replaced before the event is raised, so a listener that adds figures in reply fills the new
    // arena and not the finished one.
    currentArena = std::make_shared<Arena>();
    if (EventManager::FightManagerCompleted.Count() > 0) EventManager::FightManagerCompleted.Raise();
}
