// An exact search over the drags a player can make on a level: which orders win, and whether the
// obvious rule does ("take every pickup that raises the number, then beat the weakest floor you can").
//
// It plays by the game's rules, counted with the game's own arithmetic (core/Power.h, ApplyUpgrade):
// the hero beats a floor when its power is at least the floor's sum; a floor won on a tower of four
// floors or more goes when the hero leaves it, and each floor gone is a step for the locks of the hero's
// tower; a win on a tower of three floors or fewer takes it over (its other enemies are cleared, the
// hero's old tower with whatever it still holds is shut, the next tower opens) and brings in its upgrade
// floors, the locked ones counting steps from then; a lock's key floor comes at its step, the key opens
// the lock when the hero stands on it. The level is won when no enemy with a power above 0 is left.
// Growth floors only give the hero empty places, so they change no outcome.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/levels/LevelFile.h"

namespace content {

// One drag of the hero, named by the file's place of what it goes to.
struct SolverMove {
    enum class Kind {
        Beat, // onto an enemy floor
        Take, // onto a pickup of the hero's tower
        Key,  // onto the key of a lock, which opens it
        Back, // onto an empty place of the hero's tower, leaving the floor just won
    };
    Kind kind = Kind::Beat;
    int row = 0, cell = 0; // the cell's line and cell number in the file, from 1; Back: the hero's column
    int32_t power = 0;     // the hero's power after the drag
};

struct SolverResult {
    // False when the search gave up: more positions than kPositionLimit, or a tower of more than 64
    // enemy floors or pickups.
    bool solved = false;
    bool winnable = false;
    std::vector<SolverMove> order; // a winning order when winnable
    int32_t power = 0;             // the hero's power at the end of that order
    int firstDrags = 0;            // the drags the hero can make at the start without losing at once
    int winningFirstDrags = 0;     // of them, those after which the level can still be won
    bool obviousRuleWins = false;
    std::vector<SolverMove> obviousOrder; // the obvious rule's drags, up to its win or where it is stuck
    long long positions = 0;              // positions searched
};

// Every position the hero can get to, whether or not it wins: how far each tower lets it come.
struct SolverReach {
    struct Tower {
        bool reached = false; // some position has it open
        bool passed = false;  // some drag on it takes it over or wins the level
        int32_t most = 0;     // the hero's largest power while it is open
        int mostGone = 0;     // the most of its floors gone while it is open, as the locks count them
        uint64_t beaten = 0;  // bit per enemy floor some drag beats
    };
    bool explored = false;     // false when there were more than kPositionLimit positions
    std::vector<Tower> towers; // [t]: while tower t is the open one; [0] stays empty
};

// "beat 2:3", "take 4:1", "key 4:1", "back to 1".
std::string MoveText(const SolverMove& move);
// The moves' texts joined by ", ".
std::string OrderText(const std::vector<SolverMove>& order);

class LevelSolver {
  public:
    static constexpr long long kPositionLimit = 1'000'000;

    explicit LevelSolver(const LevelLayout& layout);
    SolverResult Solve();
    SolverReach Explore() const;

  private:
    struct Pickup {
        UpgradeType type = UpgradeType::Null;
        float value = 0;
        int lockStep = 0; // 0: not locked
        int row = 0, cell = 0;
    };
    struct EnemyFloor {
        int32_t sum = 0;
        bool standing = false; // some enemy of it has a power above 0
        int row = 0, cell = 0;
    };
    struct Column {
        int floors = 0; // built floors: every cell up to the top one but the upgrade cells
        std::vector<EnemyFloor> enemies;
        std::vector<Pickup> pickups; // the hero's tower's from the start, or brought in by a take-over
    };
    // What the level looks like between drags. The open tower is `tower` + 1.
    struct State {
        int tower = 0; // the hero's
        int32_t power = 0;
        uint64_t enemiesLeft = 0;  // bit per enemy floor of the open tower
        uint64_t pickupsTaken = 0; // bit per pickup of the hero's tower
        uint64_t opened = 0;       // bit per lock of the hero's tower opened by its key
        bool pending = false;      // the hero stands on a floor it won, which goes when it leaves
        bool operator==(const State&) const = default;
    };
    struct StateHash {
        size_t operator()(const State& s) const;
    };
    // Everything but the power: with no upgrade that turns the order of powers round, a hero at least as
    // strong wins wherever a weaker one does.
    struct Bounds {
        int64_t losesUpTo = INT64_MIN;
        int64_t winsFrom = INT64_MAX;
    };
    // What the pieces left could at most give: powers added and factors multiplied, each at its size;
    // and the weakest enemy floor among them, which some drag has to beat.
    struct Gains {
        double added = 0;
        double factor = 1;
        double weakest = 1e300;
    };
    struct Step {
        bool won = false;
        State next;
    };

    State Start() const;
    std::vector<SolverMove> Moves(const State& s) const;
    Step Apply(const State& s, const SolverMove& move) const;
    bool Won(const State& s) const;
    bool Wins(const State& s);
    static Gains Reach(const Column& column, uint64_t pickups, uint64_t enemies);
    bool OutOfReach(const State& s) const;
    int Steps(const State& s) const;
    int PickupAt(const State& s, const SolverMove& move) const;
    int EnemyAt(const State& s, const SolverMove& move) const;
    std::vector<SolverMove> WinningOrder(State s);
    bool ObviousRule(std::vector<SolverMove>& order) const;
    static State PowerFree(State s);

    std::vector<Column> columns_;
    int32_t startPower_ = 0;
    bool tooLarge_ = false;            // more enemy floors or pickups on a tower than a position can hold
    std::vector<Gains> reach_;         // [t]: all that tower t holds
    std::vector<bool> standingBeyond_; // [t]: an enemy above 0 stands on a tower after t
    bool monotone_ = true;
    bool gaveUp_ = false;
    long long positions_ = 0;
    std::unordered_map<State, bool, StateHash> seen_;
    std::unordered_map<State, Bounds, StateHash> bounds_;
};

} // namespace content
