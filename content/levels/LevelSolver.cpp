/*
 * Decides by depth-first search whether a level can be won, and replays one winning order. The
 * constructor packs each tower into a Column whose enemy floors and pickups become bits of a
 * State; Moves lists the drags a state allows, with the power each leaves, and Apply turns one
 * into the next state. Solve runs ObviousRule, counts winning first drags through Wins, then lets
 * WinningOrder follow its answers; Explore keeps its own set of visited positions. Remembered
 * answers, the position count and the give-up flag last as long as the solver. Moves and Steps
 * read the tower after the hero's, so they need a state that is not yet won.
 */
#include "content/levels/LevelSolver.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_set>

#include "core/Power.h"

namespace content {
namespace {

using Kind = LevelCell::Kind;

// A tower won on at three floors or fewer is taken over.
constexpr int kTakeOverFloors = 3;
// A tower taken over at a single floor has no floor above its bottom one to insert upgrades over.
constexpr int kFloorsForUpgrades = 2;
constexpr size_t kMaxPieces = 64;
constexpr double kNoFloor = 1e300;

// `i` must be 0 to 63, as shifting by a negative count or by the whole width is undefined; this is
// why a tower with more pieces is refused.
uint64_t Bit(int i) {
    return uint64_t{1} << i;
}

// The lowest n bits: 3 gives 8 - 1 = 7, binary 111. A full word is a case of its own because a
// shift by 64 is undefined.
uint64_t AllBits(size_t n) {
    return n >= 64 ? ~uint64_t{0} : Bit(static_cast<int>(n)) - 1;
}

// An upgrade that keeps a stronger hero at least as strong as a weaker one after it.
bool KeepsOrder(UpgradeType type, float value) {
    // Adding moves two powers alike, but a negative factor swaps them: times -1, 5 and 3 become -5
    // and -3. A single upgrade that fails here makes Wins remember exact positions instead of
    // bounds on the power.
    return type == UpgradeType::Add || type == UpgradeType::Null || value >= 0;
}

int32_t Upgraded(UpgradeType type, float value, int32_t power) {
    return PowerFromFloat(ApplyUpgrade(type, value, static_cast<float>(power)), power);
}

} // namespace

std::string MoveText(const SolverMove& move) {
    std::string place = std::to_string(move.row) + ":" + std::to_string(move.cell);
    switch (move.kind) {
    case SolverMove::Kind::Beat:
        return "beat " + place;
    case SolverMove::Kind::Take:
        return "take " + place;
    case SolverMove::Kind::Key:
        return "key " + place;
    case SolverMove::Kind::Back:
        break;
    }
    // A step back carries row 0, so only the hero's column is named.
    return "back to " + std::to_string(move.cell);
}

std::string OrderText(const std::vector<SolverMove>& order) {
    std::string text;
    for (const SolverMove& move : order)
        text += (text.empty() ? "" : ", ") + MoveText(move);
    return text;
}

size_t LevelSolver::StateHash::operator()(const State& s) const {
    uint64_t h = static_cast<uint64_t>(s.tower) * 0x9E3779B97F4A7C15ull;
    // The power goes through uint32_t so that a negative one does not fill the upper 32 bits with
    // its sign.
    for (uint64_t part : {static_cast<uint64_t>(static_cast<uint32_t>(s.power)), s.enemiesLeft,
                          s.pickupsTaken, s.opened, static_cast<uint64_t>(s.pending)})
        h = (h ^ part) * 0x100000001B3ull + (h >> 29);
    return static_cast<size_t>(h);
}

LevelSolver::LevelSolver(const LevelLayout& layout) {
    for (size_t c = 0; c < layout.columns.size(); ++c) {
        Column column;
        const auto& cells = layout.columns[c].floors;
        for (size_t f = 0; f < cells.size(); ++f) {
            const LevelCell& cell = cells[f];
            int row = static_cast<int>(f) + 2, place = static_cast<int>(c) + 1;
            if (cell.kind != Kind::Upgrade) ++column.floors;
            if (cell.kind == Kind::Player) startPower_ = cell.power;
            if (cell.kind == Kind::Upgrade) {
                column.pickups.push_back(
                    {cell.upgrade, cell.value, cell.hasLock ? cell.lockStep : 0, row, place});
                monotone_ = monotone_ && KeepsOrder(cell.upgrade, cell.value);
            }
            if (cell.kind != Kind::Enemies && cell.kind != Kind::Boss) continue;
            // Summed in 64 bits: two enemies of 2,000,000,000 would overflow an int before
            // AddPowers makes a 32-bit power of them.
            int64_t sum = 0;
            bool standing = false;
            for (const EnemyPart& enemy : cell.enemies) {
                sum += enemy.power;
                // Kept apart from the sum, because enemies of 5 and -5 add up to 0 and yet one of
                // them still has to fall.
                standing = standing || enemy.power > 0;
            }
            column.enemies.push_back({AddPowers(sum, 0), standing, row, place});
        }
        tooLarge_ = tooLarge_ || column.enemies.size() > kMaxPieces || column.pickups.size() > kMaxPieces;
        columns_.push_back(std::move(column));
    }
    // A position holds a tower's pieces as bits of a 64-bit word.
    if (tooLarge_) return;
    for (size_t c = 0; c < columns_.size(); ++c)
        reach_.push_back(
            Reach(columns_[c], AllBits(columns_[c].pickups.size()), AllBits(columns_[c].enemies.size())));
    standingBeyond_.assign(columns_.size(), false);
    // Runs from the last tower down, so each entry builds on the one after it. With standing
    // enemies on towers 1 and 3 of 0 to 3, entry 3 is false and entries 2, 1 and 0 are true.
    for (size_t t = columns_.size(); t-- > 1;) {
        bool here = std::any_of(columns_[t].enemies.begin(), columns_[t].enemies.end(),
                                [](const EnemyFloor& e) { return e.standing; });
        standingBeyond_[t - 1] = here || standingBeyond_[t];
    }
}

LevelSolver::Gains LevelSolver::Reach(const Column& column, uint64_t pickups, uint64_t enemies) {
    Gains gains;
    for (size_t i = 0; i < column.pickups.size(); ++i) {
        if (!(pickups & Bit(static_cast<int>(i)))) continue;
        const Pickup& p = column.pickups[i];
        double factor = p.type == UpgradeType::Multiple  ? p.value
                        : p.type == UpgradeType::Percent ? 1 + p.value / 100.0
                                                         : 1;
        // A factor counts by its size and never below 1, as a pickup may be left alone: 50 percent
        // gives 1.5, times -3 gives 3, times 0.5 gives 1. Additions count by size too, since a
        // negative factor can turn a loss into a gain.
        gains.factor *= std::max(1.0, std::abs(factor));
        if (p.type == UpgradeType::Add) gains.added += std::abs(p.value);
    }
    for (size_t j = 0; j < column.enemies.size(); ++j) {
        if (!(enemies & Bit(static_cast<int>(j)))) continue;
        gains.added += column.enemies[j].sum;
        gains.weakest = std::min<double>(gains.weakest, column.enemies[j].sum);
    }
    return gains;
}

// No order of what is left makes the hero strong enough for the weakest floor of some tower ahead, with
// every gain before that tower counted at its largest and every factor at its size, rounding given room.
bool LevelSolver::OutOfReach(const State& s) const {
    // All additions are summed before all factors apply. With power 5, a +3 and a times 2 left,
    // the bound is (5 + 3) * 2 = 16, or 17.0016 with the room for rounding: a weakest floor of 20
    // is out of reach, one of 17 is not. Locked pickups count as if they could be had.
    size_t open = static_cast<size_t>(s.tower) + 1;
    Gains before = Reach(columns_[s.tower], ~s.pickupsTaken, 0);
    double added = std::abs(static_cast<double>(s.power)) + before.added, factor = before.factor;
    for (size_t t = open; t < columns_.size(); ++t) {
        Gains tower =
            t == open ? Reach(columns_[t], AllBits(columns_[t].pickups.size()), s.enemiesLeft) : reach_[t];
        // Tested before the tower's own gains are added: its pickups arrive only when it is taken
        // over, and its floors give power only once beaten.
        if (tower.weakest < kNoFloor && added * factor * 1.0001 + 1 < tower.weakest) return true;
        added += tower.added;
        factor *= tower.factor;
    }
    return false;
}

LevelSolver::State LevelSolver::Start() const {
    State s;
    s.power = startPower_;
    s.enemiesLeft = columns_.size() > 1 ? AllBits(columns_[1].enemies.size()) : 0;
    return s;
}

// Floors gone from the open tower so far: every win on it but the one the hero still stands on.
int LevelSolver::Steps(const State& s) const {
    size_t enemies = columns_[s.tower + 1].enemies.size();
    // With 5 enemy floors, 2 of them left and the hero still on the third it won, 3 - 1 = 2 steps
    // count.
    int won = static_cast<int>(enemies) - std::popcount(s.enemiesLeft);
    return won - (s.pending ? 1 : 0);
}

bool LevelSolver::Won(const State& s) const {
    size_t open = static_cast<size_t>(s.tower) + 1;
    if (open >= columns_.size()) return true;
    const auto& enemies = columns_[open].enemies;
    // Floors whose enemies all have power 0 or less do not hold up the win, so a level can end
    // with some of them left.
    for (size_t j = 0; j < enemies.size(); ++j)
        if ((s.enemiesLeft & Bit(static_cast<int>(j))) && enemies[j].standing) return false;
    return !standingBeyond_[open];
}

std::vector<SolverMove> LevelSolver::Moves(const State& s) const {
    std::vector<SolverMove> moves;
    const Column& own = columns_[s.tower];
    int steps = Steps(s);
    for (size_t i = 0; i < own.pickups.size(); ++i) {
        const Pickup& p = own.pickups[i];
        uint64_t bit = Bit(static_cast<int>(i));
        if (s.pickupsTaken & bit) continue;
        // A locked pickup takes two drags: the key is offered once enough floors are gone and
        // leaves the power as it was, and only then can the pickup be taken.
        bool locked = p.lockStep > 0 && !(s.opened & bit);
        if (!locked)
            moves.push_back({SolverMove::Kind::Take, p.row, p.cell, Upgraded(p.type, p.value, s.power)});
        else if (steps >= p.lockStep)
            moves.push_back({SolverMove::Kind::Key, p.row, p.cell, s.power});
    }
    // Equal power is enough to beat a floor.
    const auto& enemies = columns_[s.tower + 1].enemies;
    for (size_t j = 0; j < enemies.size(); ++j)
        if ((s.enemiesLeft & Bit(static_cast<int>(j))) && s.power >= enemies[j].sum)
            moves.push_back({SolverMove::Kind::Beat, enemies[j].row, enemies[j].cell,
                             AddPowers(s.power, enemies[j].sum)});
    // Last, so a winning order steps back only where it must.
    if (s.pending) moves.push_back({SolverMove::Kind::Back, 0, s.tower + 1, s.power});
    return moves;
}

// Moves name pieces by their place in the file, so the bit index is looked up again here. Apply
// shifts by the result unchecked, so it must be given a move that Moves made for the same state.
int LevelSolver::PickupAt(const State& s, const SolverMove& move) const {
    const auto& pickups = columns_[s.tower].pickups;
    for (size_t i = 0; i < pickups.size(); ++i)
        if (pickups[i].row == move.row && pickups[i].cell == move.cell) return static_cast<int>(i);
    return -1;
}

int LevelSolver::EnemyAt(const State& s, const SolverMove& move) const {
    const auto& enemies = columns_[s.tower + 1].enemies;
    for (size_t j = 0; j < enemies.size(); ++j)
        if (enemies[j].row == move.row && enemies[j].cell == move.cell) return static_cast<int>(j);
    return -1;
}

LevelSolver::Step LevelSolver::Apply(const State& s, const SolverMove& move) const {
    State next = s;
    // Whatever the drag, the floor the hero leaves goes first.
    next.pending = false;
    // Moves has already worked out the power after the drag; it is not computed a second time.
    next.power = move.power;
    if (move.kind == SolverMove::Kind::Take) next.pickupsTaken |= Bit(PickupAt(s, move));
    if (move.kind == SolverMove::Kind::Key) next.opened |= Bit(PickupAt(s, move));
    if (move.kind != SolverMove::Kind::Beat) return {Won(next), next};

    size_t open = static_cast<size_t>(s.tower) + 1;
    next.enemiesLeft &= ~Bit(EnemyAt(s, move));
    // Counted from the state before this win, so the floor just won still stands. A tower of 5
    // floors has 5, then 4 at its first two wins, which leave the hero on it; the third finds 3
    // and takes it over.
    int gone = static_cast<int>(columns_[open].enemies.size()) - std::popcount(s.enemiesLeft);
    int floors = columns_[open].floors - gone;
    if (floors > kTakeOverFloors) {
        next.pending = true;
        return {Won(next), next};
    }
    if (open + 1 == columns_.size()) return {true, next};
    // Starts from a fresh state because the old bits for pickups and locks refer to the tower left
    // behind.
    State taken;
    taken.tower = static_cast<int>(open);
    taken.power = next.power;
    taken.enemiesLeft = AllBits(columns_[open + 1].enemies.size());
    // Without upgrade floors coming in, the tower's pickups count as taken.
    if (floors < kFloorsForUpgrades) taken.pickupsTaken = AllBits(columns_[open].pickups.size());
    return {Won(taken), taken};
}

LevelSolver::State LevelSolver::PowerFree(State s) {
    // States that differ only in power then share one entry of bounds_.
    s.power = 0;
    return s;
}

bool LevelSolver::Wins(const State& s) {
    if (monotone_) {
        // A new entry starts with the widest bounds, so neither test below settles it. Once a loss
        // with power 10 is known, the same position with 7 is lost without a search.
        const Bounds& known = bounds_[PowerFree(s)];
        if (s.power <= known.losesUpTo) return false;
        if (s.power >= known.winsFrom) return true;
    } else if (auto found = seen_.find(s); found != seen_.end()) {
        return found->second;
    }
    if (++positions_ > kPositionLimit) {
        gaveUp_ = true;
        return false;
    }
    if (OutOfReach(s)) return false;
    bool wins = false;
    std::vector<SolverMove> moves = Moves(s);
    // The strongest first: a position lost with more power settles the weaker ones after it.
    std::stable_sort(moves.begin(), moves.end(),
                     [](const SolverMove& a, const SolverMove& b) { return a.power > b.power; });
    // The recursion cannot circle back: each drag takes a pickup, opens a lock, beats a floor or
    // clears `pending`, and none of these is undone without a further win.
    for (const SolverMove& move : moves) {
        Step step = Apply(s, move);
        if (step.won || Wins(step.next)) {
            wins = true;
            break;
        }
        // After giving up, false means unknown rather than lost, so it must not be remembered.
        if (gaveUp_) return false;
    }
    if (!monotone_) seen_[s] = wins;
    if (monotone_) {
        // The map may have grown under the search: look the bounds up again.
        Bounds& bounds = bounds_[PowerFree(s)];
        if (wins)
            bounds.winsFrom = std::min<int64_t>(bounds.winsFrom, s.power);
        else
            bounds.losesUpTo = std::max<int64_t>(bounds.losesUpTo, s.power);
    }
    return wins;
}

std::vector<SolverMove> LevelSolver::WinningOrder(State s) {
    std::vector<SolverMove> order;
    while (true) {
        bool moved = false;
        // Tries drags in the order of Moves, not strongest first, so it may search positions that
        // Solve did not need; those count towards the limit too.
        for (const SolverMove& move : Moves(s)) {
            Step step = Apply(s, move);
            if (!step.won && !Wins(step.next)) continue;
            order.push_back(move);
            if (step.won) return order;
            s = step.next;
            moved = true;
            break;
        }
        if (!moved) return order;
    }
}

// The pickup that raises the number most, then a key, then the weakest floor; stuck when that is too
// strong.
bool LevelSolver::ObviousRule(std::vector<SolverMove>& order) const {
    State s = Start();
    if (Won(s)) return true;
    while (true) {
        std::vector<SolverMove> moves = Moves(s);
        const SolverMove* pick = nullptr;
        for (const SolverMove& m : moves)
            if (m.kind == SolverMove::Kind::Take && m.power > s.power && (!pick || m.power > pick->power))
                pick = &m;
        for (const SolverMove& m : moves)
            if (!pick && m.kind == SolverMove::Kind::Key) pick = &m;
        if (!pick) {
            const auto& enemies = columns_[s.tower + 1].enemies;
            int weakest = -1;
            for (size_t j = 0; j < enemies.size(); ++j)
                if ((s.enemiesLeft & Bit(static_cast<int>(j))) &&
                    (weakest < 0 || enemies[j].sum < enemies[weakest].sum))
                    weakest = static_cast<int>(j);
            // Moves offers a Beat only when the hero is strong enough, so finding none for the
            // weakest floor means the rule is stuck. The row alone identifies it, as all these
            // floors are in one column.
            for (const SolverMove& m : moves)
                if (weakest >= 0 && m.kind == SolverMove::Kind::Beat && m.row == enemies[weakest].row)
                    pick = &m;
        }
        if (!pick) return false;
        order.push_back(*pick);
        Step step = Apply(s, *pick);
        if (step.won) return true;
        s = step.next;
    }
}

SolverReach LevelSolver::Explore() const {
    SolverReach reach;
    if (columns_.size() < 2 || tooLarge_) return reach;
    reach.towers.resize(columns_.size());
    std::unordered_set<State, StateHash> seen{Start()};
    std::vector<State> todo{Start()};
    while (!todo.empty()) {
        State s = todo.back();
        todo.pop_back();
        if (Won(s)) continue;
        SolverReach::Tower& open = reach.towers[s.tower + 1];
        // The first position sets the value outright; otherwise the default 0 would hide a hero
        // whose power is always negative.
        open.most = open.reached ? std::max(open.most, s.power) : s.power;
        open.reached = true;
        open.mostGone = std::max(open.mostGone, Steps(s));
        for (const SolverMove& move : Moves(s)) {
            if (move.kind == SolverMove::Kind::Beat) open.beaten |= Bit(EnemyAt(s, move));
            Step step = Apply(s, move);
            open.passed = open.passed || step.won || step.next.tower != s.tower;
            // Marked as seen when queued, so a position reached by several orders is expanded
            // once.
            if (step.won || !seen.insert(step.next).second) continue;
            if (static_cast<long long>(seen.size()) > kPositionLimit) return reach;
            todo.push_back(step.next);
        }
    }
    reach.explored = true;
    return reach;
}

SolverResult LevelSolver::Solve() {
    SolverResult result;
    if (columns_.size() < 2 || tooLarge_) return result;
    State start = Start();
    result.obviousRuleWins = ObviousRule(result.obviousOrder);
    if (Won(start)) {
        result.solved = result.winnable = true;
        result.power = start.power;
        return result;
    }
    // Does not stop at the first winning drag, because the result reports how many there are.
    for (const SolverMove& move : Moves(start)) {
        ++result.firstDrags;
        Step step = Apply(start, move);
        if (step.won || Wins(step.next)) ++result.winningFirstDrags;
        if (gaveUp_) break;
    }
    result.winnable = result.winningFirstDrags > 0;
    if (result.winnable && !gaveUp_) result.order = WinningOrder(start);
    result.power = result.order.empty() ? start.power : result.order.back().power;
    // Read after WinningOrder, whose own searching can still hit the limit.
    result.solved = !gaveUp_;
    result.positions = positions_;
    return result;
}

} // namespace content
