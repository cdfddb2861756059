// Fights: the outcome from the power numbers, the numbers the choreography ends on, and its clock.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/BattleEvents.h"
#include "battle/HitFlash.h"
#include "platform/engine/MeshRenderer.h"
#include "tests/battle/BattleScene.h"

namespace {

using battletest::kFrame;

// Plain pointers to what Build created. A fallen figure is destroyed 4 s after its fall, so a test
// that runs longer must hold a Ref instead. This is not FightManager::Arena, the manager's own
// record of a fight.
struct Arena {
    Character* hero = nullptr;
    std::vector<Character*> enemies;
    Slot* heroSlot = nullptr;
    FightManager* manager = nullptr;
};

// Each fight test follows the same order: Build sets up slots and figures and runs one frame,
// Start begins the fight, and the test then steps the engine and reads numbers, events and falls.
// Times are measured from the clock value Start returns, not from the beginning of the scene.
class Fight : public battletest::BattleScene {
  protected:
    Connections kept_; // the test's own subscriptions
    // The hero's slot at x = 0 faces one enemy slot per number, at x = 1, 2, ...; everybody is seated
    // by its start state in the first frame.
    Arena Build(int32_t hero, const std::vector<int32_t>& enemies, bool boss = false) {
        Arena a;
        a.manager = MakeFightManager();
        a.heroSlot = MakeSlot({0, 0, 0}, SlotType::Friendly);
        a.heroSlot->fallPoint = engine::CreateObject("Hero Fall Point")->transform();
        a.heroSlot->fallPoint->SetPosition({-4, 0, 0});
        for (size_t k = 0; k < enemies.size(); ++k) {
            float x = 1.0f + float(k);
            Slot* slot = MakeSlot({x, 0, 0}, SlotType::Enemy);
            slot->fallPoint = engine::CreateObject("Fall Point")->transform();
            // Fall points lie 4 units out on each side's own end: the hero's at -4, an enemy's at
            // its x + 4.
            slot->fallPoint->SetPosition({x + 4, 0, 0});
            // Linked in the same order as the numbers given, so enemies[k] stands on the k-th
            // enemy slot.
            a.heroSlot->enemySlots.emplace_back(slot);
            a.enemies.push_back(MakeFigure("Enemy " + std::to_string(k), {x, 0, 0}, SlotType::Enemy,
                                           enemies[k], boss && k == 0));
        }
        a.hero = MakeFigure("Hero", {0, 0, 0}, SlotType::Friendly, hero);
        engine::Engine::Step();
        return a;
    }

    // Starts the fight from the hero's slot and returns the clock of the frame in which it begins to play.
    double Start(Arena& a) {
        a.heroSlot->ConnectFight();
        engine::Engine::Step();
        return engine::Time::time();
    }
};

TEST_F(Fight, OutcomesAndFinalNumbers) {
    struct Case {
        std::string name;
        int32_t hero;
        std::vector<int32_t> enemies;
        bool boss;
        bool win;
        int32_t heroEnd;
        std::vector<int32_t> enemiesEnd;
        double seconds;
    };
    // The hero wins when its number is at least the enemies' sum, and then adds that sum: 10
    // against 4 + 6 ends at 20. Otherwise it drops to 0 and its number is shared out with the
    // fraction cut off: 7 over two enemies gives 3 each, so 5 becomes 8. In the last case two
    // INT_MAX would wrap to -2 in 32 bits and lose to any positive hero; held at INT_MAX, the sum
    // still beats 2147483392. Only a win over a boss takes 3 s.
    const std::vector<Case> cases = {
        {"plain win, a tie counts as a win", 10, {4, 6}, false, true, 20, {0, 0}, 1},
        {"one enemy too strong takes the hero's number on top of its own", 9, {10}, false, false, 0, {19}, 1},
        {"the hero's number is split evenly over the winners", 7, {5, 5}, false, false, 0, {8, 8}, 1},
        {"three enemies", 6, {1, 2, 3}, false, true, 12, {0, 0, 0}, 1},
        {"boss win", 50, {30}, true, true, 80, {0}, 3},
        {"boss tie", 30, {30}, true, true, 60, {0}, 3},
        {"boss loss plays the plain loss", 20, {30}, true, false, 0, {50}, 1},
        {"the hero's new number stops at the 32-bit limit",
         2000000000,
         {1500000000, 500000000},
         false,
         true,
         INT_MAX,
         {0, 0},
         1},
        {"a huge enemy sum does not wrap into a win",
         2147483392,
         {INT_MAX, INT_MAX},
         false,
         false,
         0,
         {INT_MAX, INT_MAX},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's SetUp and TearDown are run by hand around each case, on top of the calls
        // gtest makes itself.
        SetUp();
        Arena a = Build(c.hero, c.enemies, c.boss);
        std::vector<std::string> order;
        // Stays negative if completion is never announced, so the timing check below fails instead
        // of passing by chance.
        double completedAt = -1;
        kept_ +=
            EventManager::GameOver.Connect(this, [&](bool win) { order.push_back(win ? "win" : "lose"); });
        kept_ += EventManager::FightManagerCompleted.Connect(this, [&] {
            order.push_back("completed");
            completedAt = engine::Time::time();
        });
        double begins = Start(a);
        // The extra half second leaves room for the frame after the routine, in which the winner
        // is put back on its slot.
        engine::Engine::StepSeconds(c.seconds + 0.5);

        EXPECT_NEAR(completedAt - begins, c.seconds, 1e-4);
        // A win is announced by completion alone; GameOver is raised only for a loss, and before
        // completion.
        const std::vector<std::string> announced =
            c.win ? std::vector<std::string>{"completed"} : std::vector<std::string>{"lose", "completed"};
        EXPECT_EQ(order, announced);
        EXPECT_EQ(a.hero->healt, c.heroEnd);
        EXPECT_EQ(a.hero->fall, !c.win);
        for (size_t k = 0; k < a.enemies.size(); ++k) {
            EXPECT_EQ(a.enemies[k]->healt, c.enemiesEnd[k]) << "enemy " << k;
            EXPECT_EQ(a.enemies[k]->fall, c.win) << "enemy " << k;
        }
        // The winner is back on its slot, of its own type, one frame after the routine.
        if (c.win) {
            EXPECT_EQ(a.hero->slotType, SlotType::Friendly);
            EXPECT_FLOAT_EQ(a.hero->transform()->position().x, 0);
        } else {
            EXPECT_EQ(a.enemies[0]->slotType, SlotType::Enemy);
        }
        TearDown();
    }
}

TEST_F(Fight, EnemySumClampsToTheIntRange) {
    Arena a = Build(1, {INT_MAX, INT_MAX, 5});
    // A record filled by hand and never played, so only the sum itself is tested.
    FightManager::Arena record;
    for (Character* e : a.enemies)
        record.teamEnemy.emplace_back(e);
    // INT_MAX + INT_MAX + 5 has to stop at the limit rather than wrap round; the same holds
    // downwards for three times INT_MIN.
    EXPECT_EQ(record.EnemysTotalDamage(), INT_MAX);
    for (Character* e : a.enemies)
        e->healt = INT_MIN;
    EXPECT_EQ(record.EnemysTotalDamage(), INT_MIN);
    EXPECT_EQ(FightManager::AddClamped(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(FightManager::AddClamped(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(FightManager::AddClamped(-5, 3), -2);
}

TEST_F(Fight, PlainWinPushesEachEnemyOffFasterThanTheOneBefore) {
    Arena a = Build(10, {4, 6});
    double fellAt[2] = {-1, -1};
    // Needed for the last check, since the figure is destroyed by then and a raw pointer would
    // dangle.
    engine::Ref<Character> firstEnemy = a.enemies[0];
    double begins = Start(a);
    for (int frame = 0; frame < 90; ++frame) {
        // Reads the flag before stepping, so the time noted belongs to the frame that set it. Only
        // the first sighting counts; -1 means not fallen yet.
        for (int k = 0; k < 2; ++k)
            if (fellAt[k] < 0 && a.enemies[k]->fall) fellAt[k] = engine::Time::time() - begins;
        engine::Engine::Step();
    }
    // The first enemy goes down after a full second and the second after half of one. Polling sees
    // a fall up to a frame off, hence the kFrame tolerance.
    EXPECT_NEAR(fellAt[0], 1.0, kFrame + 1e-4);
    EXPECT_NEAR(fellAt[1], 0.5, kFrame + 1e-4);
    // Fallen figures go 4 s after their fall.
    engine::Engine::StepSeconds(4.0);
    // The first enemy fell within the loop, so 4 more seconds take it past its removal.
    EXPECT_FALSE(firstEnemy);
}

TEST_F(Fight, LossDropsTheHeroAfterOneSecond) {
    Arena a = Build(9, {10});
    double fellAt = -1, overAt = -1;
    kept_ += EventManager::GameOver.Connect(this, [&](bool) { overAt = engine::Time::time(); });
    double begins = Start(a);
    for (int frame = 0; frame < 90; ++frame) {
        if (fellAt < 0 && a.hero->fall) fellAt = engine::Time::time() - begins;
        engine::Engine::Step();
    }
    // The fall is polled once per frame and may be a frame off, while GameOver's handler reads the
    // clock at the moment it is raised, so that check can be much tighter.
    EXPECT_NEAR(fellAt, 1.0, kFrame + 1e-4);
    EXPECT_NEAR(overAt - begins, 1.0, 1e-4);
    EXPECT_EQ(a.enemies[0]->animator->lastTrigger(), "VictoryLoop");
}

// Frame by frame the winners' numbers never fall and the loser's never rises, so the count reads the way
// the fight went.
TEST_F(Fight, NumbersMoveTheWayTheFightWent) {
    struct Case {
        std::string name;
        int32_t hero;
        std::vector<int32_t> enemies;
        bool boss;
    };
    // No win over a boss is listed: in its pull-back the winner's number drops again for a while,
    // which would break the rule tested here.
    const std::vector<Case> cases = {{"a loss to one", 10, {18}, false},
                                     {"a loss to two", 9, {15, 6}, false},
                                     {"a loss to a boss", 10, {15}, true},
                                     {"a plain win", 10, {4, 6}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Arena a = Build(c.hero, c.enemies, c.boss);
        // Applies the same rule as the fight, a tie going to the hero. It adds up at most two
        // enemies, so a case with three would need this line changed.
        const bool heroWins = c.hero >= c.enemies[0] + (c.enemies.size() > 1 ? c.enemies[1] : 0);
        std::vector<Character*> all = a.enemies;
        all.push_back(a.hero);
        std::vector<int32_t> last;
        for (Character* figure : all)
            last.push_back(figure->healt);
        Start(a);
        for (int frame = 0; frame < 75; ++frame) {
            engine::Engine::Step();
            for (size_t k = 0; k < all.size(); ++k) {
                // True for the hero when the hero wins and for the enemies when it does not. In a
                // loss, an enemy gives false == false, so it counts as a winner.
                bool winner = (all[k] == a.hero) == heroWins;
                int32_t now = all[k]->healt;
                if (winner)
                    EXPECT_GE(now, last[k]) << all[k]->gameObject()->name() << " at frame " << frame;
                else
                    EXPECT_LE(now, last[k]) << all[k]->gameObject()->name() << " at frame " << frame;
                // Each frame is compared with the one before rather than with the start, so even a
                // brief move the wrong way is caught.
                last[k] = now;
            }
        }
        TearDown();
    }
}

// A figure's drawn body in a colour of its own, shared as a theme's colour would be.
engine::MeshRenderer* Body(Character* figure, const engine::MaterialRef& shared) {
    auto* renderer = figure->mesh->gameObject()->AddComponent<engine::MeshRenderer>();
    // All enemies point at the same material object, so a flash that changed it in place would
    // colour every one of them.
    renderer->sharedMaterials = {shared};
    return renderer;
}

TEST_F(Fight, TheLosersFlashWhiteAndTheWinnersNumbersSwellAsTheyCount) {
    struct Case {
        std::string name;
        int32_t hero;
        std::vector<int32_t> enemies;
        bool heroWins;
    };
    for (const Case& c : {Case{"a plain win", 10, {4, 6}, true}, Case{"a loss", 9, {10}, false}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        Arena a = Build(c.hero, c.enemies);
        engine::MaterialRef red = engine::MakeMaterial("Enemy", {0.8f, 0.2f, 0.2f, 1});
        engine::MaterialRef blue = engine::MakeMaterial("Hero", {0.2f, 0.4f, 0.9f, 1});
        std::vector<Character*> all = a.enemies;
        all.push_back(a.hero);
        std::vector<std::string> blows; // whose colour burst where a blow landed
        for (Character* figure : all) {
            Body(figure, figure == a.hero ? blue : red);
            figure->bodyWidth = 0.4f;
            std::string name = figure->gameObject()->name();
            // The callback notes which figure's burst was played. The name is copied into it
            // because the local one ends with this loop pass.
            figure->blowBurst = {"Blow", [&blows, name](engine::GameObject&) { blows.push_back(name); }};
        }
        // A named vector, so that the two references below bind to lists that live as long as the
        // case does.
        const std::vector<Character*> heroSide{a.hero};
        const std::vector<Character*>& losers = c.heroWins ? a.enemies : heroSide;
        const std::vector<Character*>& winners = c.heroWins ? heroSide : a.enemies;

        Start(a);
        engine::Engine::Step(); // the blows land
        std::vector<std::string> loserNames;
        for (Character* figure : losers)
            loserNames.push_back(figure->gameObject()->name());
        // Compares order as well as names: one burst per loser, in the order of the enemy list.
        EXPECT_EQ(blows, loserNames) << "a burst of each loser's own colour, none of a winner's";
        for (Character* figure : all) {
            auto* renderer = figure->mesh->gameObject()->GetComponent<engine::MeshRenderer>();
            const engine::Material& shown = *renderer->sharedMaterials.front();
            bool loser = std::find(losers.begin(), losers.end(), figure) != losers.end();
            const engine::Color own = figure == a.hero ? blue->color : red->color;
            // White lifts the green channel well above both own colours (0.2 and 0.4), so a rise
            // of more than 0.3 marks a flash. The shared colour is read afresh, so a flash written
            // into the shared material would show no difference and fail.
            EXPECT_EQ(shown.color.g > own.g + 0.3f, loser)
                << figure->gameObject()->name() << " flashes white";
        }
        // With the two frames already run this is close to the middle of the one-second count,
        // where the swelling peaks at 1.2.
        engine::Engine::StepSeconds(0.45);
        for (Character* figure : winners)
            EXPECT_NEAR(figure->healtText->drawScale, 1.2f, 0.02f) << "half way through its count";
        // The hero and the first enemy are drawn meeting half way as they move; the second stays put.
        EXPECT_GT(a.hero->feel.DrawnShiftX(), 0.15f) << "towards the enemy";
        // Enemies stand at positive x, so moving towards the hero is a negative shift.
        EXPECT_LT(a.enemies[0]->feel.DrawnShiftX(), -0.15f) << "towards the hero";
        if (a.enemies.size() > 1) {
            EXPECT_EQ(a.enemies[1]->feel.DrawnShiftX(), 0);
        }
        for (Character* figure : losers) {
            EXPECT_EQ(figure->healtText->drawScale, 1.0f) << "a loser's number does not swell";
            auto* renderer = figure->mesh->gameObject()->GetComponent<engine::MeshRenderer>();
            // Compares the material references, not just colours: the figure must be back on the
            // shared material itself, not on a copy that looks alike.
            EXPECT_EQ(renderer->sharedMaterials.front(), figure == a.hero ? blue : red)
                << "its own shared colour again after the flash";
        }
        // Brings the total past one second, when the count has ended.
        engine::Engine::StepSeconds(0.6);
        for (Character* figure : winners)
            EXPECT_EQ(figure->healtText->drawScale, 1.0f) << "back to size when the count ends";
    }
}

TEST_F(Fight, BossPushPullBackAndFinalPush) {
    Arena a = Build(50, {30}, true);
    Character* boss = a.enemies[0];
    double begins = Start(a);
    struct Frame {
        double at;
        int32_t hero, boss;
    };
    std::vector<Frame> frames;
    double fellAt = -1;
    while (engine::Time::time() - begins < 3.5) {
        // Recorded before each step, so the list begins with the very frame in which the fight
        // starts to play.
        frames.push_back({engine::Time::time() - begins, a.hero->healt, boss->healt});
        if (fellAt < 0 && boss->fall) fellAt = engine::Time::time() - begins;
        engine::Engine::Step();
    }
    // Halfway through each second the linear counts stand midway: push, pull-back, final push.
    auto halfway = [&](double second) {
        for (const Frame& f : frames)
            if (f.at > second - 0.5 - kFrame - 1e-4) return f;
        return frames.back();
    };
    struct Expect {
        double second;
        int32_t hero, boss;
    };
    // The numbers fit three linear counts of one second each. The hero goes 50 to 80, back to 50,
    // and to 80 again, so it passes 65 every time. The boss goes 30 to 10, back to 30, then down
    // to 0, passing 20, 20 and 15.
    for (const Expect& e : std::vector<Expect>{{1, 65, 20}, {2, 65, 20}, {3, 65, 15}}) {
        SCOPED_TRACE(e.second);
        Frame f = halfway(e.second);
        EXPECT_EQ(f.hero, e.hero);
        EXPECT_EQ(f.boss, e.boss);
    }
    EXPECT_NEAR(fellAt, 3.0, kFrame + 1e-4);
    EXPECT_EQ(a.hero->healt, 80);
    EXPECT_EQ(boss->healt, 0);
}

TEST_F(Fight, FreshArenaIsInPlaceWhenCompletionIsAnnounced) {
    Arena a = Build(10, {3});
    // Taken before the fight, so the handler can tell a new arena from the old one merely emptied.
    auto played = a.manager->currentArena;
    bool fresh = false;
    // The check runs inside the handler because a listener may want to begin the next fight right
    // there, and must find an empty arena with no outcome.
    kept_ += EventManager::FightManagerCompleted.Connect(this, [&] {
        auto now = a.manager->currentArena;
        fresh = now != played && !now->player && now->teamEnemy.empty() && !now->win && !now->lose;
    });
    Start(a);
    // The fighters face each other along x.
    EXPECT_NEAR(a.hero->mesh->forward().x, 1, 1e-5);
    EXPECT_NEAR(a.enemies[0]->mesh->forward().x, -1, 1e-5);
    // The outcome is settled as the fight starts, while the numbers are still counting.
    EXPECT_TRUE(played->win);
    // Fighters are of type Block for as long as the fight plays; the winner gets its own type back
    // afterwards.
    EXPECT_EQ(a.hero->slotType, SlotType::Block);
    EXPECT_EQ(a.enemies[0]->slotType, SlotType::Block);
    engine::Engine::StepSeconds(1.1);
    EXPECT_TRUE(fresh);
}

TEST_F(Fight, ArenaCollectsEachFigureOnceAndNeedsBothSides) {
    Arena a = Build(10, {3, 4});
    // A second Friendly figure, to show that the place of the player is given only once.
    Character* stranger = MakeFigure("Second Hero", {0, 5, 0}, SlotType::Friendly, 1);
    FightManager* fm = a.manager;
    EventManager::FightManagerAddCharacter.Raise(a.enemies[0]);
    // Adding the same enemy again must not enter it twice, or its number would be counted double.
    EventManager::FightManagerAddCharacter.Raise(a.enemies[0]);
    EventManager::FightManagerControlArena.Raise(); // no hero yet: keeps collecting
    EXPECT_FALSE(fm->currentArena->win || fm->currentArena->lose);
    EventManager::FightManagerAddCharacter.Raise(a.hero);
    EventManager::FightManagerAddCharacter.Raise(stranger);
    ASSERT_EQ(fm->currentArena->teamEnemy.size(), 1u);
    EXPECT_EQ(fm->currentArena->player, a.hero);
    // With both sides present the same event now decides the fight: 10 against 3, as the enemy
    // with 4 was never added.
    EventManager::FightManagerControlArena.Raise();
    EXPECT_TRUE(fm->currentArena->win);
    // The second hero was turned away, so unlike the fighters it keeps its type.
    EXPECT_EQ(stranger->slotType, SlotType::Friendly);
}

} // namespace
