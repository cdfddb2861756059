#include "app/LevelCommand.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

#include "app/Autoplay.h"
#include "app/DataFolder.h"
#include "app/EndingSignals.h"
#include "app/HeadlessRunner.h"
#include "app/RunServices.h"
#include "app/TemporaryDataFolder.h"
#include "content/Game.h"
#include "content/levels/CSVReader.h"
#include "content/levels/LevelCauses.h"
#include "content/levels/LevelDesign.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelSolver.h"
#include "content/levels/LevelTable.h"
#include "core/Strings.h"
#include "core/TextFile.h"
#include "core/UpgradeType.h"
#include "core/VesslyFunction.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Untrusted.h"
#include "platform/engine/World.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;
using Kind = content::LevelCell::Kind;

// Game time the bot may take over one level before the check gives up on it.
constexpr double kBotSeconds = 300;

std::string TowersJson(const CSVReader& reader) {
    std::string text = "[";
    for (size_t t = 0; t < reader.cSVTowerDatas.size(); ++t) {
        const CSVReader::CSVTowerData& tower = reader.cSVTowerDatas[t];
        Json cells = Json::array();
        for (const CSVReader::CSVFlourData& floor : tower.flourDatas)
            cells.push_back(floor.data);
        Json entry = Json::object();
        entry["towerName"] = tower.towerName;
        entry["cells"] = std::move(cells);
        text += (t > 0 ? ",\n " : "") + engine::Json::Dump(entry);
    }
    return text + "]";
}

// The bot plays the level once, headless, as `play --autoplay --level FILE` does; none when it ran out
// of time. On a failure to start, `error` is the game's line.
std::optional<LevelResult> PlayByBot(const std::string& text, const std::string& label, std::string& error) {
    TemporaryDataFolder data;
    // The bot reads its own copy, so a file read once (such as /dev/stdin) is played as it was checked.
    std::string path = data.path() + "/level.csv";
    if (data.path().empty() || !(std::ofstream(path, std::ios::binary) << text)) {
        error = engine::Printable(label) + ": cannot make a temporary data folder for the bot";
        return std::nullopt;
    }
    // A world of its own: nothing of the previous level, its saves or its events is left for the next one.
    engine::World world(GameWorldDef());
    engine::Prefs::Open(data.path());
    // The services of a fresh run, as `play --autoplay` opens them: the hint's advert is there to take.
    if (!OpenRunServices(data.path(), {}, &error)) {
        error = engine::Printable(label) + ": " + error;
        return std::nullopt;
    }
    engine::Random::InitState(0);
    std::optional<LevelResult> result;
    if (content::StartGame({GameDataFolder(), path}, error)) {
        std::ostringstream quiet;
        engine::Log::SetEcho(false);
        HeadlessRunner runner(quiet, quiet, FramesFor(kBotSeconds));
        std::vector<LevelResult> played = Autoplayer(runner, quiet).Play(1);
        if (!played.empty()) result = played.front();
    }
    return result;
}

// A win on a tower of three floors or fewer takes it over and clears whoever still stands there, so a
// finish tower whose other enemy floors bring it down to three lets the hero skip the boss.
bool BossCanBeSkipped(const content::LevelColumn& finish) {
    if (finish.floors.empty() || finish.floors.back().kind != Kind::Boss) return false;
    int floors = 0, enemyFloors = 0;
    for (const content::LevelCell& cell : finish.floors) {
        if (cell.kind == Kind::Upgrade) continue; // upgrade cells wait for the take-over
        ++floors;
        if (cell.kind == Kind::Enemies) ++enemyFloors;
    }
    // The last of the other enemy floors is fought with floors - (enemyFloors - 1) still standing.
    return enemyFloors > 0 && floors - enemyFloors + 1 <= 3;
}

// A take-over inserts a tower's upgrade floors above its bottom floor, and a tower of a single floor is
// taken over on that floor with nothing left above it to insert beside: its upgrades never enter play.
// The finish tower's never matter, as its last enemy ends the level.
std::vector<std::string> UnplayedUpgrades(const content::LevelLayout& layout) {
    std::vector<std::string> warnings;
    for (size_t c = 1; c + 1 < layout.columns.size(); ++c) {
        std::vector<std::string> upgrades;
        size_t floors = 0;
        for (const content::LevelCell& cell : layout.columns[c].floors) {
            if (cell.kind == Kind::Upgrade)
                upgrades.push_back(content::UpgradeText(cell));
            else
                ++floors;
        }
        if (floors != 1 || upgrades.empty()) continue;
        std::string names;
        for (size_t u = 0; u < upgrades.size(); ++u)
            names += (u == 0 ? "" : u + 1 == upgrades.size() ? " and " : ", ") + upgrades[u];
        warnings.push_back(
            "tower " + std::to_string(c) + " keeps a single floor, so its " + names +
            (upgrades.size() == 1 ? " upgrade never enters play" : " upgrades never enter play"));
    }
    return warnings;
}

std::vector<std::string> LayoutWarnings(const content::LevelLayout& layout) {
    std::vector<std::string> warnings = UnplayedUpgrades(layout);
    for (size_t c = 0; c < layout.columns.size(); ++c) {
        const auto& floors = layout.columns[c].floors;
        for (size_t f = 0; f < floors.size(); ++f)
            for (const content::EnemyPart& enemy : floors[f].enemies)
                if (enemy.power == 0)
                    warnings.push_back("an enemy of power 0 at " + std::to_string(f + 2) + ":" +
                                       std::to_string(c + 1) + " (" + enemy.look + "=0)");
    }
    if (BossCanBeSkipped(layout.columns.back()))
        warnings.push_back("the finish tower '" + layout.columns.back().name +
                           "' can be taken over without fighting its boss (its other enemy floors leave it "
                           "at three floors or fewer)");
    return warnings;
}

std::string Drags(size_t n) {
    return std::to_string(n) + (n == 1 ? " drag" : " drags");
}

// What the search found, in one line: how it wins, how many first drags keep the win, the obvious rule.
std::string SolverLine(const content::SolverResult& solved) {
    std::string how = solved.order.empty() ? "won before any drag"
                                           : "won in " + Drags(solved.order.size()) + " (" +
                                                 content::OrderText(solved.order) + ")";
    std::string line = how + ", hero " + std::to_string(solved.power) + "; " +
                       std::to_string(solved.winningFirstDrags) + " of " + std::to_string(solved.firstDrags) +
                       " first drags win; the obvious rule ";
    if (solved.obviousRuleWins) return line + "wins";
    return line + "loses (stuck after " + Drags(solved.obviousOrder.size()) + ")";
}

Json MovesJson(const std::vector<content::SolverMove>& order) {
    Json moves = Json::array();
    for (const content::SolverMove& move : order)
        moves.push_back({{"drag", content::MoveText(move)}, {"hero", move.power}});
    return moves;
}

Json SolverJson(const content::SolverResult& solved) {
    return {{"solved", solved.solved},
            {"winnable", solved.winnable},
            {"order", MovesJson(solved.order)},
            {"hero", solved.power},
            {"firstDrags", solved.firstDrags},
            {"winningFirstDrags", solved.winningFirstDrags},
            {"obviousRuleWins", solved.obviousRuleWins},
            {"obviousOrder", MovesJson(solved.obviousOrder)},
            {"positions", solved.positions}};
}

// What checking one level found.
struct Verdict {
    int status = 0;
    bool unwinnable = false; // the solver proved that no order of drags wins
};

void PrintFindings(const std::string& label, const Json& report, const std::vector<std::string>& errors,
                   const std::vector<std::string>& warnings, const std::vector<std::string>& lines, bool json,
                   std::ostream& out, std::ostream& err) {
    if (json) {
        Json whole = {{"file", label}};
        whole["errors"] = errors;
        whole["warnings"] = warnings;
        whole.update(report);
        out << engine::Json::Dump(whole) << "\n";
        return;
    }
    for (const std::string& line : errors)
        err << line << "\n";
    for (const std::string& warning : warnings)
        err << engine::Printable(label) << ": warning: " << warning << "\n";
    for (const std::string& line : lines)
        out << engine::Printable(label) << ": " << line << "\n";
}

// The bot follows the solver's order: a win without the hint where the solver finds one, to the same
// power as its label shows it; a level the solver cannot win, the bot wins only with the hint.
bool Disagree(const content::SolverResult& solved, const LevelResult& bot) {
    if (bot.hinted || !solved.winnable) return solved.winnable || !bot.hinted;
    return ShownNumber(Vessly::VesslyFunction::ScoreShow(solved.power)) != bot.heroPower;
}

// Where the hero can get to names what stops a level no order wins, and locks that can never open. Only
// looked for where it can matter, as it visits every position rather than searching for a win.
void AddCauses(const content::LevelLayout& layout, const content::SolverResult& solved,
               std::vector<std::string>& warnings) {
    bool locks = std::any_of(layout.columns.begin(), layout.columns.end(), [](const content::LevelColumn& c) {
        return std::any_of(c.floors.begin(), c.floors.end(),
                           [](const content::LevelCell& cell) { return cell.hasLock; });
    });
    bool unwinnable = solved.solved && !solved.winnable;
    if (!locks && !unwinnable) return;
    content::SolverReach reach = content::LevelSolver(layout).Explore();
    content::LevelCauses causes(layout, reach);
    std::vector<std::string> found = causes.Locks();
    if (unwinnable)
        for (std::string& cause : causes.Unwinnable())
            found.push_back(std::move(cause));
    warnings.insert(warnings.end(), found.begin(), found.end());
}

// A level's text; `label` names it in every line.
Verdict CheckText(const std::string& text, const std::string& label, bool json, std::ostream& out,
                  std::ostream& err) {
    content::LevelTable table;
    content::LevelLayout layout;
    std::string error;
    std::vector<std::string> errors;
    if (!content::ReadLevelTable(text, label, table, error) ||
        !content::CheckLevelTable(table, label, layout, error, &errors)) {
        if (errors.empty()) errors.push_back(error); // a fault in the file's shape stops the reading
        PrintFindings(label, Json::object(), errors, {}, {}, json, out, err);
        return {2};
    }
    std::vector<std::string> warnings = LayoutWarnings(layout);
    content::SolverResult solved = content::LevelSolver(layout).Solve();
    if (!solved.solved)
        warnings.push_back("the solver gave up after " + std::to_string(solved.positions) + " positions");
    else if (!solved.winnable && solved.firstDrags == 0)
        warnings.push_back("no order of drags wins: the hero can make no first drag that does not lose");
    else if (!solved.winnable)
        warnings.push_back("no order of drags wins (first drags: " + std::to_string(solved.firstDrags) +
                           ", positions searched: " + std::to_string(solved.positions) + ")");
    AddCauses(layout, solved, warnings);
    std::optional<LevelResult> bot = PlayByBot(text, label, error);
    if (!error.empty()) {
        PrintFindings(label, Json::object(), {error}, {}, {}, json, out, err);
        return {2};
    }
    if (!bot)
        warnings.push_back("not won by the bot: still playing after " +
                           std::to_string(static_cast<int>(kBotSeconds)) + " s of game time");
    else if (!bot->won && !UnplayedUpgrades(layout).empty())
        // The cause found in the layout says more than how the bot lost: it leads, the loss follows.
        warnings.front() += "; the bot " + ResultText(*bot); // the unplayed upgrades come first
    else if (!bot->won)
        warnings.push_back("not won by the bot: " + ResultText(*bot));
    else if (solved.solved && Disagree(solved, *bot))
        warnings.push_back("the bot and the solver disagree: the solver " +
                           (solved.winnable ? "wins with hero " + std::to_string(solved.power)
                                            : std::string("finds no winning order")) +
                           ", the bot " + ResultText(*bot));
    else if (bot->hinted)
        warnings.push_back("won by the bot only with the hint: " + ResultText(*bot));
    std::vector<std::string> lines;
    if (warnings.empty()) lines.push_back("ok, the bot " + ResultText(*bot));
    if (solved.winnable) lines.push_back("solver: " + SolverLine(solved));
    Json report = {{"solver", SolverJson(solved)}};
    if (bot)
        report["bot"] = {{"won", bot->won},        {"stuck", bot->stuck}, {"moves", bot->moves},
                         {"hero", bot->heroPower}, {"hint", bot->hinted}, {"followedSolver", bot->planned}};
    PrintFindings(label, report, {}, warnings, lines, json, out, err);
    return {0, solved.solved && !solved.winnable};
}

int CheckFile(const std::string& path, bool json, std::ostream& out, std::ostream& err) {
    std::string text, error;
    if (!core::ReadTextFile(path, text, error)) {
        PrintFindings(path, Json::object(), {content::LevelError(path, 1, 1, error)}, {}, {}, json, out, err);
        return 2;
    }
    return CheckText(text, path, json, out, err).status;
}

// The level text of one seed; empty, with one line on `err`, for a level the game would refuse.
std::string GeneratedLevel(const std::string& designPath, const CSVCreator& design, uint32_t seed,
                           std::ostream& err) {
    // Generating works on the design in place: each seed starts from the design as read.
    CSVCreator creator = design;
    std::string text = content::GenerateLevelText(creator, seed) + "\n";
    // The design reader catches what every seed would get wrong; this catches the rest, such as a
    // rounded power past the largest one.
    content::LevelLayout layout;
    std::string error;
    if (!content::ParseLevelText(text, "", layout, error)) {
        err << engine::Printable(designPath) << ": the level of seed " << seed
            << " would be refused: " << error.substr(1) << "\n";
        return "";
    }
    return text;
}

std::string SeedLabel(const std::string& designPath, uint32_t seed) {
    return designPath + " (seed " + std::to_string(seed) + ")";
}

} // namespace

int RunLevelGenerate(const std::string& designPath, uint32_t seed, std::ostream& out, std::ostream& err,
                     bool check) {
    engine::World world(GameWorldDef());
    std::string error;
    CSVCreator creator;
    if (!content::LoadDesign(designPath, creator, error)) {
        err << error << "\n";
        return 2;
    }
    std::string text = GeneratedLevel(designPath, creator, seed, err);
    if (text.empty()) return 2;
    if (!check) {
        out << text;
        return 0;
    }
    std::string label = SeedLabel(designPath, seed);
    Verdict verdict = CheckText(text, label, false, err, err);
    // A level no order of drags wins is refused, its text kept back.
    if (verdict.unwinnable) {
        err << engine::Printable(label) << ": refused: no order of drags wins it\n";
        return 2;
    }
    out << text;
    return verdict.status;
}

int RunLevelFindSeed(const std::string& designPath, uint32_t firstSeed, int count, std::ostream& out,
                     std::ostream& err) {
    std::string error;
    CSVCreator creator;
    if (!content::LoadDesign(designPath, creator, error)) {
        err << error << "\n";
        return 2;
    }
    // Never past the last seed there is.
    uint64_t last = std::min<uint64_t>(uint64_t(firstSeed) + uint64_t(count) - 1, UINT32_MAX);
    std::string found; // what the last seed tried came to
    uint64_t seed = firstSeed;
    for (; seed <= last && !EndingSignals::Caught(); ++seed) {
        std::ostringstream said;
        std::string text = GeneratedLevel(designPath, creator, static_cast<uint32_t>(seed), said);
        if (!text.empty()) {
            std::ostringstream ok;
            // A warning of any kind (a level no order wins among them) passes over this seed.
            if (CheckText(text, SeedLabel(designPath, static_cast<uint32_t>(seed)), false, ok, said).status ==
                    0 &&
                said.str().empty()) {
                out << text;
                err << ok.str() << "floorfall: " << engine::Printable(designPath) << ": seed " << seed
                    << " passes the check ("
                    << core::Counted(static_cast<long long>(seed - firstSeed + 1), "seed", "seeds")
                    << " tried)\n";
                return 0;
            }
        }
        found = said.str().substr(0, said.str().find('\n'));
    }
    err << "floorfall: " << engine::Printable(designPath) << ": no seed from " << firstSeed << " to "
        << seed - 1 << " passes the check; the last: " << found << "\n";
    return 1;
}

int RunLevelRead(const std::string& csvPath, std::ostream& out, std::ostream& err) {
    engine::World world(GameWorldDef());
    std::string error;
    CSVReader reader;
    if (!reader.Read(csvPath, error)) {
        err << error << "\n";
        return 2;
    }
    out << TowersJson(reader) << "\n";
    return 0;
}

int RunLevelCheck(const std::vector<std::string>& paths, std::ostream& out, std::ostream& err, bool json) {
    engine::World world(GameWorldDef());
    int worst = 0;
    for (const std::string& path : paths) {
        worst = std::max(worst, CheckFile(path, json, out, err));
        if (EndingSignals::Caught()) break;
    }
    return worst;
}

} // namespace app
