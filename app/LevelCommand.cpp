#include "app/LevelCommand.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

#include "app/Autoplay.h"
#include "app/DataFolder.h"
#include "app/HeadlessRunner.h"
#include "app/TemporaryDataFolder.h"
#include "content/Game.h"
#include "content/levels/CSVReader.h"
#include "content/levels/LevelDesign.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelTable.h"
#include "core/TextFile.h"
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

std::string BotVerdict(const LevelResult& result) {
    std::string what = result.won ? "won" : result.stuck ? "stuck" : "lost";
    return what + " in " + std::to_string(result.moves) + (result.moves == 1 ? " move" : " moves") +
           ", hero " + std::to_string(result.heroPower);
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

std::vector<std::string> LayoutWarnings(const content::LevelLayout& layout) {
    std::vector<std::string> warnings;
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

// A level's text; `label` names it in every line. Returns its exit status.
int CheckText(const std::string& text, const std::string& label, std::ostream& out, std::ostream& err) {
    content::LevelTable table;
    content::LevelLayout layout;
    std::string error;
    std::vector<std::string> errors;
    if (!content::ReadLevelTable(text, label, table, error) ||
        !content::CheckLevelTable(table, label, layout, error, &errors)) {
        if (errors.empty()) errors.push_back(error); // a fault in the file's shape stops the reading
        for (const std::string& line : errors)
            err << line << "\n";
        return 2;
    }
    std::vector<std::string> warnings = LayoutWarnings(layout);
    std::optional<LevelResult> bot = PlayByBot(text, label, error);
    if (!error.empty()) {
        err << error << "\n";
        return 2;
    }
    if (!bot)
        warnings.push_back("not won by the bot: still playing after " +
                           std::to_string(static_cast<int>(kBotSeconds)) + " s of game time");
    else if (!bot->won)
        warnings.push_back("not won by the bot: " + BotVerdict(*bot));
    for (const std::string& warning : warnings)
        err << engine::Printable(label) << ": warning: " << warning << "\n";
    if (warnings.empty()) out << engine::Printable(label) << ": ok, the bot " << BotVerdict(*bot) << "\n";
    return 0;
}

int CheckFile(const std::string& path, std::ostream& out, std::ostream& err) {
    std::string text, error;
    if (!core::ReadTextFile(path, text, error)) {
        err << content::LevelError(path, 1, 1, error) << "\n";
        return 2;
    }
    return CheckText(text, path, out, err);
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
    std::string text = content::GenerateLevelText(creator, seed) + "\n";
    // The design reader catches what every seed would get wrong; this catches the rest, such as a
    // rounded power past the largest one.
    content::LevelLayout layout;
    if (!content::ParseLevelText(text, "", layout, error)) {
        err << engine::Printable(designPath) << ": the level of seed " << seed
            << " would be refused: " << error.substr(1) << "\n";
        return 2;
    }
    out << text;
    if (!check) return 0;
    return CheckText(text, designPath + " (seed " + std::to_string(seed) + ")", err, err);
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

int RunLevelCheck(const std::vector<std::string>& paths, std::ostream& out, std::ostream& err) {
    engine::World world(GameWorldDef());
    int worst = 0;
    for (const std::string& path : paths)
        worst = std::max(worst, CheckFile(path, out, err));
    return worst;
}

} // namespace app
