// The self-playing player: plays through the same input path as a finger. It follows the solver's
// winning order for the level as the towers stand before its first drag; where there is none, or the
// scene stops fitting it, it chooses its moves from what the scene shows (the numbers on the figures and
// pickups, the locks and keys, the open tower) and takes the hint when the game offers it.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/SolverPlan.h"

namespace app {

class HeadlessRunner;

struct LevelResult {
    int number = 0; // the level number shown to the player
    std::string scene;
    bool won = false;
    bool stuck = false;   // no move left that could end the level
    bool hinted = false;  // the bot took the hint's boost (the rewarded advert) to go on
    bool planned = false; // the solver found a winning order, which the bot followed to the end
    int moves = 0;
    long long heroPower = 0; // as shown at the level's end
    double seconds = 0;
};

class Autoplayer {
  public:
    // A level with no move left, or running longer than this, counts as stuck and ends the run.
    static constexpr double kLevelSecondsLimit = 600;

    Autoplayer(HeadlessRunner& runner, std::ostream& out);
    // Plays until `levels` levels have ended, writing a short line per level.
    std::vector<LevelResult> Play(int levels);
    // Coins the levels played so far have paid.
    long long CoinsEarned() const { return coinsEarned_; }

  private:
    struct Move {
        int tower = -1, floor = -1, slot = -1;
        bool losing = false; // a fight the hero cannot win: the last resort
    };
    // How long a still scene with nothing but a losing fight left waits for the game to offer the hint,
    // stepping onto an empty place every so often for the game to weigh it again.
    static constexpr int kHintWaitFrames = 540;
    static constexpr int kHintProbeFrames = 180;
    enum class Phase { Playing, Won, Lost };

    struct Sight {
        Phase phase = Phase::Playing;
        bool playShown = false;
        bool hintShown = false;
        bool rateShown = false;
        bool consentShown = false;
        bool adClosable = false; // the advert's close button is up
        bool adShown = false;
    };

    Sight Observe() const;
    bool AnswerOrCloseOverlay(const Sight& sight);
    bool SceneIsStill();
    Move ChooseMove() const;
    Move PlannedMove();
    bool WaitForTheHint(LevelResult& current);
    void Drag(const Move& move);
    void Tap(const std::string& button);
    void Report(const LevelResult& result);

    HeadlessRunner& runner_;
    std::ostream& out_;
    int stillFrames_ = 0;
    int hintWaitFrames_ = 0;
    std::optional<SolverPlan> plan_; // of the level being played, made at its first still moment
    long long coinsEarned_ = 0;
};

// "won in 4 moves, hero 83, without the hint", as the check and the self-playing run both say it.
std::string ResultText(const LevelResult& result);

// The number a power label shows, read as a player reads it ("12.3k" is 12300); -1 when unreadable.
long long ShownNumber(const std::string& label);

} // namespace app
