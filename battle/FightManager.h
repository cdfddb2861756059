// Decides a fight at once from the power numbers, then plays it as a short fixed choreography of sideways
// moves and count-ups, makes the losers fall and announces the end.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

class Character;

class FightManager : public engine::Component {
  public:
    struct Arena {
        bool win = false;
        bool lose = false;
        engine::Ref<Character> player;
        std::vector<engine::Ref<Character>> teamEnemy;

        void WinOrLose();
        // Summed wide and clamped to the 32-bit range: big levels must not wrap into a negative total.
        int32_t EnemysTotalDamage() const;
    };

    // Shared with the fight routine, which keeps the record it plays while a fresh one takes its place.
    std::shared_ptr<Arena> currentArena = std::make_shared<Arena>();
    // Set the moment a fight is decided against the hero: the level is lost, whatever its figures show.
    bool heroLost = false;
    // Fights the hero has won in this level: each one's hit sounds a semitone higher, up to an octave.
    int wonInARow = 0;
    static constexpr int kHighestHitPitch = 12;

    void OnEnable() override;
    void OnDisable() override;

    void AddCharacter(Character* c);
    void ControlArena();
    void Fight();
    engine::Routine FightAnimation(std::shared_ptr<Arena> arena);

    // a + b clamped to the 32-bit range.
    static int32_t AddClamped(int64_t a, int64_t b);

  private:
    // Working values of the boss choreography.
    struct BossMoves {
        float playerStartPosX = 0, playerEndPosX = 0, enemyStartPosX = 0, enemyEndPosX = 0;
        int32_t playerStartHealt = 0, playerEndHealt = 0, enemyStartHealt = 0, enemyEndHealt = 10;
        int loopCount = 2;
        static BossMoves Of(Character* player, Character* boss);
    };

    void PlainWin(Arena& arena);
    static void BossPullBack(const BossMoves& m, Character* player, Character* boss);
    static void BossPush(const BossMoves& m, Character* player, Character* boss, bool last);
    void Loss(Arena& arena);
    void EndFight();
    Connections events_; // ended in the disabled hook, and with the component
};
