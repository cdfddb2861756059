// The figures of `floorfall report`, counted in one pass over pooled events logs: records go in one at a
// time and only per-player sums are kept, so memory grows with players and level names, not with lines.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace app {

// The session lengths are counted in these bins: under 1 min, 1-5, 5-15, 15-30, 30-60, 60 min or more.
constexpr int kSessionBins = 6;

struct LevelFigures {
    long starts = 0, completions = 0, failures = 0;
    long players = 0; // players with any record of the level
};

struct AdFigures {
    long requests = 0, fills = 0, shows = 0;
    std::map<std::string, long> failures; // by error kind
};

struct SessionFigures {
    long count = 0;
    double seconds = 0, longest = 0;
    long bins[kSessionBins] = {};
};

// One A/B variant's players, on the same figures as the whole.
struct GroupFigures {
    long players = 0, starts = 0, completions = 0, failures = 0, impressions = 0;
    double revenue = 0;
    SessionFigures sessions;
};

// What one player's records add up to before they are folded in: both funnels, as the one to count
// depends on whether the log has game analytics at all, and each revenue source for the same reason.
// What an ad unit holds, as its records tell: the network takes one load at a time per unit and keeps a
// loaded advert until it is shown, so a request logged meanwhile was never made of it.
enum class UnitState { Empty, Loading, Loaded };

struct PlayerTally {
    std::map<std::string, LevelFigures> gameLevels, appLevels;
    bool gameAnalytics = false;
    // Starts of the current launch not yet ended, by level, for each funnel.
    std::map<std::string, int> gameOpen, appOpen;
    std::map<std::string, AdFigures> ads;
    std::map<std::pair<std::string, std::string>, UnitState> units; // by format and ad unit, this launch
    double revenue[3] = {};
    long impressions[3] = {};
    SessionFigures sessions;
    double lastTime = -1; // the game clock of the previous record: it starts again at 0 every launch
};

// A test's variant: ("aBVarient", "Test4_A").
using Assignment = std::pair<std::string, std::string>;

class ReportTally {
  public:
    // A log (a file with its rotated files, or standard input) begins; its players are in `groups`.
    void BeginLog(std::vector<Assignment> groups);
    // One whole record. A record with a `player` member is that player's; without, the log's own.
    void Add(const nlohmann::ordered_json& record);
    void AddTorn(int lines) { tornLines_ += lines; }
    // A folder or log that could not be read and is left out.
    void AddSkipped() { ++skipped_; }
    // Events the log's rotation deleted with its oldest files.
    void AddDropped(int64_t events) { dropped_ += events; }
    // Folds the log's players into the figures.
    void EndLog();

    // The figures as `report --json` prints them (docs/services.md).
    nlohmann::ordered_json ToJson() const;

  private:
    void Fold(PlayerTally& player);

    long logs_ = 0, records_ = 0, tornLines_ = 0, skipped_ = 0, players_ = 0, impressions_ = 0;
    int64_t dropped_ = 0;
    double revenue_ = 0;
    std::map<std::string, LevelFigures> levels_;
    std::map<std::string, AdFigures> ads_;
    SessionFigures sessions_;
    std::map<Assignment, GroupFigures> groups_;
    std::map<std::string, std::map<std::string, long>> assignments_; // test -> variant -> logs
    std::vector<Assignment> logGroups_;
    std::map<std::string, PlayerTally> openPlayers_;
};

} // namespace app
