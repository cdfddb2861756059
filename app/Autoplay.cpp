#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "app/HeadlessRunner.h"
#include "app/LevelLayout.h"
#include "battle/Character.h"
#include "battle/CharacterUpgrade.h"
#include "battle/Lock.h"
#include "battle/LockKey.h"
#include "battle/Slot.h"
#include "battle/Tower.h"
#include "battle/TowerManager.h"
#include "core/GameData.h"
#include "platform/engine/Button.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"

namespace app {
namespace {

constexpr int kStillFramesNeeded = 4;

const char* const kSuffixes[] = {"", "k", "M", "B", "T"};

long long LabelOf(const Character& figure) {
    return figure.healtText ? ShownNumber(figure.healtText->text) : -1;
}

// What the pickup's label promises for a hero of `power`; its gain, 0 when unreadable.
double PickupGain(const CharacterUpgrade& pickup, long long power) {
    if (!pickup.infoText) return 0;
    const std::string& text = pickup.infoText->text;
    if (text.size() < 2) return 0;
    if (text[0] == 'x') return power * (std::atof(text.c_str() + 1) - 1);
    if (text.back() == '%') return power * std::atof(text.c_str() + 1) / 100;
    if (text[0] == '+') return static_cast<double>(ShownNumber(text.substr(1)));
    return 0;
}

bool Locked(const Slot* slot) {
    for (Lock* lock : engine::ObjectsOfType<Lock>())
        if (lock->GetSlot() == slot) return true;
    return false;
}

bool KeyOn(const Slot* slot) {
    for (LockKey* key : engine::ObjectsOfType<LockKey>())
        if (key->GetSlot() == slot) return true;
    return false;
}

struct EnemyFloor {
    int floor = 0;
    long long sum = 0;
};

// The floors of a tower with enemies standing, and the power each asks for.
std::vector<EnemyFloor> EnemyFloors(const TowerView& tower) {
    std::vector<EnemyFloor> out;
    for (size_t f = 0; f < tower.floors.size(); ++f) {
        EnemyFloor floor{static_cast<int>(f), 0};
        bool any = false;
        for (Slot* slot : tower.floors[f].slots) {
            Character* figure = slot->character.get();
            if (!figure || figure->startSlotType != SlotType::Enemy || figure->fall) continue;
            floor.sum += std::max(0LL, LabelOf(*figure));
            any = true;
        }
        if (any) out.push_back(floor);
    }
    return out;
}

// The empty slot of a floor that faces its enemies: the one the hero is dropped on.
int DropSlot(const FloorView& floor) {
    for (size_t s = 0; s < floor.slots.size(); ++s)
        if (!floor.slots[s]->character && !floor.slots[s]->enemySlots.empty()) return static_cast<int>(s);
    return -1;
}

} // namespace

long long ShownNumber(const std::string& label) {
    if (label.empty()) return -1;
    char* end = nullptr;
    double value = std::strtod(label.c_str(), &end);
    if (end == label.c_str()) return -1;
    std::string suffix(end);
    int index = -1;
    for (int i = 0; i < 5; ++i)
        if (suffix == kSuffixes[i]) index = i;
    // Two-letter suffixes go on from "aa" after "T".
    if (index < 0 && suffix.size() == 2 && suffix[0] >= 'a' && suffix[0] <= 'b' && suffix[1] >= 'a' &&
        suffix[1] <= 'z')
        index = 5 + (suffix[0] - 'a') * 26 + (suffix[1] - 'a');
    if (index < 0) return -1;
    double scaled = value * std::pow(1000.0, index);
    if (std::isnan(scaled)) return -1;
    // A label is outside text to the bot: both ends are held inside what a long long holds.
    return static_cast<long long>(std::clamp(scaled, -9e18, 9e18));
}

Autoplayer::Autoplayer(HeadlessRunner& runner, std::ostream& out) : runner_(runner), out_(out) {}

// One look at the buttons a frame: which of the ones the bot answers a tap can reach.
Autoplayer::Sight Autoplayer::Observe() const {
    Sight sight;
    for (engine::Button* b : engine::ReachableButtons()) {
        const std::string& name = b->gameObject()->name();
        if (name == "GetButton") sight.phase = Phase::Won;
        if ((name == "LoseButton" || name == "RetryButton") && sight.phase != Phase::Won)
            sight.phase = Phase::Lost;
        if (name == "PlayButton") sight.playShown = true;
        if (name == "HintButton") sight.hintShown = true;
        if (name == "RateCancelButton") sight.rateShown = true;
        if (name == "ConsentYesButton") sight.consentShown = true;
        if (name == "AdCloseButton") sight.adClosable = true;
        if (name == "AdCreativeButton") sight.adShown = true;
    }
    return sight;
}

// Says yes to the consent dialog; closes an advert once it can be closed, watching it until then.
bool Autoplayer::AnswerOrCloseOverlay(const Sight& sight) {
    if (sight.consentShown) {
        Tap("ConsentYesButton");
        return true;
    }
    if (sight.adClosable) {
        Tap("AdCloseButton");
        runner_.RunFrames(1);
        return true;
    }
    if (sight.adShown) {
        runner_.RunFrames(1);
        return true;
    }
    return false;
}

// Nothing moves: no glide, no count-up, no fight, no floor sliding.
bool Autoplayer::SceneIsStill() {
    Character* hero = FindHero();
    bool still = hero && SeatedSlot(*hero) && hero->slotType == SlotType::Friendly &&
                 engine::Tween::ActiveCount() == 0;
    stillFrames_ = still ? stillFrames_ + 1 : 0;
    return stillFrames_ >= kStillFramesNeeded;
}

// A key first; then the weakest floor of the open tower the hero can beat, unless that win takes the
// tower over (three floors or fewer) and would leave a pickup behind; with nothing to beat, the best
// pickup; with nothing at all, the weakest floor.
Autoplayer::Move Autoplayer::ChooseMove() const {
    std::vector<TowerView> layout = LevelLayout();
    Character* hero = FindHero();
    int own = -1;
    for (size_t t = 0; t < layout.size(); ++t)
        if (layout[t].tower == hero->myTower.get()) own = static_cast<int>(t);
    if (own < 0) return {};
    long long power = LabelOf(*hero);

    Move key, pickup;
    double bestGain = 0;
    for (size_t f = 0; f < layout[own].floors.size(); ++f) {
        for (size_t s = 0; s < layout[own].floors[f].slots.size(); ++s) {
            Slot* slot = layout[own].floors[f].slots[s];
            if (slot->character || Locked(slot)) continue;
            Move here{own, static_cast<int>(f), static_cast<int>(s)};
            if (KeyOn(slot)) key = here;
            double gain = slot->characterUpgrade ? PickupGain(*slot->characterUpgrade, power) : 0;
            if (gain > bestGain) {
                bestGain = gain;
                pickup = here;
            }
        }
    }
    if (key.tower >= 0) return key;

    Move weakest, beatable;
    long long weakestSum = 0;
    int next = own + 1;
    if (next < static_cast<int>(layout.size())) {
        for (const EnemyFloor& floor : EnemyFloors(layout[next])) {
            int drop = DropSlot(layout[next].floors[floor.floor]);
            if (drop < 0) continue;
            if (weakest.tower < 0 || floor.sum < weakestSum) {
                weakest = {next, floor.floor, drop};
                weakestSum = floor.sum;
            }
        }
        if (weakest.tower >= 0 && power >= weakestSum) beatable = weakest;
    }
    bool takesOver = next < static_cast<int>(layout.size()) && layout[next].floors.size() <= 3;
    if (beatable.tower >= 0 && !(takesOver && pickup.tower >= 0)) return beatable;
    if (pickup.tower >= 0) return pickup;
    weakest.losing = weakest.tower >= 0;
    return weakest;
}

// The solver's next drag while its order fits the scene.
Autoplayer::Move Autoplayer::PlannedMove() {
    if (!plan_) plan_ = SolverPlan::OfScene();
    Character* hero = FindHero();
    if (!plan_->Active() || !hero) return {};
    std::optional<SlotPlace> place = plan_->Next(LevelLayout(), hero->healt);
    if (!place) return {};
    return {place->tower, place->floor, place->slot};
}

// Before a fight it cannot win, the bot steps onto an empty place of its tower (or back onto its own)
// every so often, after which the game weighs the hint again (its advert may have loaded since), and
// gives it a moment to offer it. False once the wait is over.
bool Autoplayer::WaitForTheHint(LevelResult& current) {
    if (hintWaitFrames_ >= kHintWaitFrames) return false;
    std::vector<TowerView> layout = LevelLayout();
    const Slot* empty = SolverPlan::EmptyPlace(layout);
    Character* hero = FindHero();
    std::optional<SlotPlace> place = FindSlotPlace(layout, empty  ? empty
                                                           : hero ? SeatedSlot(*hero)
                                                                  : nullptr);
    if (hintWaitFrames_ % kHintProbeFrames == 0 && place) {
        int waited = hintWaitFrames_ + 1;
        ++current.moves;
        Drag({place->tower, place->floor, place->slot});
        hintWaitFrames_ = waited;
        return true;
    }
    ++hintWaitFrames_;
    runner_.RunFrames(1);
    return true;
}

void Autoplayer::Drag(const Move& move) {
    hintWaitFrames_ = 0;
    ScriptCommand command;
    command.kind = ScriptCommand::Kind::DragHero;
    command.tower = move.tower;
    command.floor = move.floor;
    command.slot = move.slot;
    runner_.Execute(command, "autoplay");
    stillFrames_ = 0;
}

void Autoplayer::Tap(const std::string& button) {
    ScriptCommand command;
    command.kind = ScriptCommand::Kind::Tap;
    command.name = button;
    runner_.Execute(command, "autoplay");
}

std::string ResultText(const LevelResult& r) {
    std::string what = r.won ? "won" : r.stuck ? "stuck" : "lost";
    return what + " in " + std::to_string(r.moves) + (r.moves == 1 ? " move" : " moves") + ", hero " +
           std::to_string(r.heroPower) + (r.hinted ? ", with the hint" : ", without the hint");
}

void Autoplayer::Report(const LevelResult& r) {
    out_ << "level " << r.number << " (" << r.scene << "): " << ResultText(r) << ", "
         << std::lround(r.seconds) << " s" << std::endl;
}

std::vector<LevelResult> Autoplayer::Play(int levels) {
    std::vector<LevelResult> results;
    LevelResult current;
    double levelStart = engine::Time::time();
    std::string scene;
    while (static_cast<int>(results.size()) < levels && !runner_.finished()) {
        std::string now = engine::SceneManager::GetActiveScene()->name();
        if (now != scene || current.number == 0) {
            scene = now;
            current = LevelResult{GameData::Shipped().levelLoop + 1, runner_.SceneName()};
            levelStart = engine::Time::time();
            plan_.reset();
        }
        // What stands in front of the game first, as a player would: the consent question, then an advert.
        Sight sight = Observe();
        if (AnswerOrCloseOverlay(sight)) continue;
        Phase phase = sight.phase;
        if (phase != Phase::Playing) {
            // Let the numbers finish counting before reading them.
            for (int i = 0; i < 120 && engine::Tween::ActiveCount() > 0; ++i)
                runner_.RunFrames(1);
            // An idle-time advert may have come up meanwhile: the level has ended once its button is tapped.
            Sight settled = Observe();
            if (settled.phase != phase || settled.adShown || settled.consentShown) continue;
            current.won = phase == Phase::Won;
            current.planned = plan_ && plan_->Kept() && !plan_->Active() && current.won;
            if (Character* hero = FindHero()) current.heroPower = LabelOf(*hero);
            current.seconds = engine::Time::time() - levelStart;
            Report(current);
            results.push_back(current);
            current.number = 0;
            int before = GameData::Shipped().coin;
            // The plain reward: a claim costs an advert's countdown each level and may find none loaded.
            Tap(current.won ? "GetButton" : "LoseButton");
            coinsEarned_ += static_cast<long long>(GameData::Shipped().coin) - before;
            runner_.RunFrames(2);
            continue;
        }
        // Asked to rate the game, the bot answers as a player in a hurry would: later.
        if (sight.rateShown) {
            Tap("RateCancelButton");
            continue;
        }
        if (sight.playShown) {
            Tap("PlayButton");
            continue;
        }
        if (engine::Time::time() - levelStart > kLevelSecondsLimit) {
            current.stuck = true;
            Report(current);
            results.push_back(current);
            break;
        }
        // Stuck, the game offers the hint: take it, as a player would, unless the solver's order wins
        // without it; never in the middle of a fight.
        Character* seated = FindHero();
        if (sight.hintShown && !(plan_ && plan_->Kept()) && seated &&
            seated->slotType == SlotType::Friendly) {
            current.hinted = true;
            Tap("HintButton");
            runner_.RunFrames(1);
            continue;
        }
        if (!SceneIsStill()) {
            runner_.RunFrames(1);
            continue;
        }
        Move move = PlannedMove();
        if (move.tower < 0) move = ChooseMove();
        if (move.losing && WaitForTheHint(current)) continue;
        if (move.tower < 0) {
            current.stuck = true;
            if (Character* hero = FindHero()) current.heroPower = LabelOf(*hero);
            current.seconds = engine::Time::time() - levelStart;
            Report(current);
            results.push_back(current);
            break;
        }
        ++current.moves;
        Drag(move);
    }
    return results;
}

} // namespace app
