/*
 * Sums event records into the figures of a report and writes them out as one JSON object. Records
 * first gather in a tally per player; only Fold moves a tally into the totals, because which
 * funnel and which revenue source count is known only after the player's last record. Each log
 * therefore runs BeginLog, Add for its records in the order they were written, then EndLog, which
 * must come before the next BeginLog replaces the groups Fold reads. ToJson only reads the totals,
 * so players of a log still open are missing.
 */
#include "app/ReportTally.h"

#include <algorithm>
#include <iterator>

namespace app {
namespace {

using Json = nlohmann::ordered_json;

std::string Text(const Json& value, const char* key) {
    auto found = value.find(key);
    return found != value.end() && found->is_string() ? found->get<std::string>() : "";
}

// Both members must be there: reading a missing key of a const JSON object with [] is undefined.
bool Is(const Json& record, const char* service, const char* name) {
    return record["service"] == service && record["name"] == name;
}

// A launch's first level begins before analytics is up, so its start is never sent: an end with no start of
// its level sent in the same launch counts that start.
void Count(LevelFigures& level, int& open, const std::string& status) {
    // In one launch, complete, start, fail gives 2 starts, 1 completion and 1 failure: the first
    // end finds nothing open and adds its own start, the last closes the one sent. So starts never
    // fall below completions plus failures.
    if (status == "start") {
        ++level.starts;
        ++open;
    } else if (status == "complete" || status == "fail") {
        if (open > 0)
            --open;
        else
            ++level.starts;
        ++(status == "complete" ? level.completions : level.failures);
    }
}

// Game analytics reports the funnel once consent allows; app analytics stands in where it never did.
void CountLevel(const Json& record, PlayerTally& player) {
    const Json& params = record["params"];
    if (Is(record, "game_analytics", "progression")) {
        // Set even when the record names no level: one such record makes Fold take the game funnel
        // for this player and leave out appLevels altogether.
        player.gameAnalytics = true;
        std::string level = Text(params, "progression");
        if (!level.empty()) Count(player.gameLevels[level], player.gameOpen[level], Text(params, "status"));
    } else if (Is(record, "app_analytics", "level_start")) {
        std::string level = Text(params, "level_name");
        if (!level.empty()) Count(player.appLevels[level], player.appOpen[level], "start");
    } else if (Is(record, "app_analytics", "level_end")) {
        std::string level = Text(params, "level_name");
        if (!level.empty())
            Count(player.appLevels[level], player.appOpen[level],
                  Text(params, "success") == "true" ? "complete" : "fail");
    }
}

void CountAd(const Json& record, PlayerTally& player) {
    if (!Is(record, "game_analytics", "ad")) return;
    const Json& params = record["params"];
    std::string format = Text(params, "adType"), action = Text(params, "action");
    if (format.empty()) return;
    AdFigures& ad = player.ads[format];
    UnitState& unit = player.units[{format, Text(params, "placement")}];
    // For an interstitial, say, request, request, loaded, request, show counts 1 request, 1 fill
    // and 1 show; the show empties the unit, so the next request counts again. Fills, shows and
    // failures count whatever the unit's state.
    if (action == "request" && unit == UnitState::Empty) {
        ++ad.requests;
        unit = UnitState::Loading;
    } else if (action == "loaded") {
        ++ad.fills;
        unit = UnitState::Loaded;
    } else if (action == "show") {
        ++ad.shows;
        // A banner stays loaded on and off the screen.
        if (format != "banner") unit = UnitState::Empty;
    } else if (action == "failed_show") {
        // A failed load leaves the unit empty, and so does a failed display: the advert is used up.
        std::string kind = Text(params, "errorKind");
        ++ad.failures[kind.empty() ? "undefined" : kind];
        unit = UnitState::Empty;
    }
}

// Each impression is reported to several services; one source is counted, the most complete present.
const struct {
    // A row's position is its index in PlayerTally's revenue and impressions, which hold 3 entries
    // each, so a new row needs longer arrays there. The order is the preference: Fold takes the
    // first source that has impressions.
    const char* service;
    const char* name;
    const char* key;
} kRevenueSources[] = {{"attribution", "ad_revenue", "revenue"},
                       {"game_analytics", "ad_impression", "revenue"},
                       {"app_analytics", "purchase", "value"}};

void CountRevenue(const Json& record, PlayerTally& player) {
    for (size_t source = 0; source < std::size(kRevenueSources); ++source) {
        const auto& s = kRevenueSources[source];
        if (!Is(record, s.service, s.name)) continue;
        auto value = record["params"].find(s.key);
        if (value != record["params"].end() && value->is_number())
            player.revenue[source] += value->get<double>();
        // A record without a numeric value is still an impression, worth 0; Fold chooses the
        // source by this count, not by the revenue.
        ++player.impressions[source];
    }
}

int SessionBin(double seconds) {
    // upper_bound finds the first edge above the length, so a length on an edge falls in the
    // longer bin: 59.9 gives 0, 60 gives 1, 3600 gives 5. Five edges keep the result within 0 to
    // 5.
    const double edges[kSessionBins - 1] = {60, 300, 900, 1800, 3600};
    return static_cast<int>(std::upper_bound(std::begin(edges), std::end(edges), seconds) -
                            std::begin(edges));
}

void AddSession(SessionFigures& sessions, double seconds) {
    ++sessions.count;
    sessions.seconds += seconds;
    sessions.longest = std::max(sessions.longest, seconds);
    ++sessions.bins[SessionBin(seconds)];
}

void AddSessions(SessionFigures& into, const SessionFigures& from) {
    into.count += from.count;
    into.seconds += from.seconds;
    into.longest = std::max(into.longest, from.longest);
    for (int bin = 0; bin < kSessionBins; ++bin)
        into.bins[bin] += from.bins[bin];
}

// A launch starts the game clock at 0: a record older than the one before begins a new launch, a session
// whose length is the clock of its last record. What a launch knew of open levels and ad units goes with it.
void CountLaunch(const Json& record, PlayerTally& player) {
    double time = record["time"].get<double>();
    // Clocks 0, 40, 95, 3, 20 give a session of 95 s when the 3 arrives; the one of 20 s stays
    // open until Fold. Equal times stay in one launch, and the initial -1 keeps a first record
    // from closing anything.
    if (player.lastTime >= 0 && time < player.lastTime) {
        AddSession(player.sessions, player.lastTime);
        player.gameOpen.clear();
        player.appOpen.clear();
        player.units.clear();
    }
    player.lastTime = time;
}

// Level-0002 before Level-0010 before Level-10000: by the number the name ends in, then by name.
std::vector<std::string> LevelOrder(const std::map<std::string, LevelFigures>& levels) {
    std::vector<std::string> names;
    for (const auto& [name, ignored] : levels)
        names.push_back(name);
    auto number = [](const std::string& name) {
        // With nothing but digits, npos + 1 wraps to 0 and the whole name is the number. Names
        // that end in no digit, or in ten digits or more, get -1 and sort first; the limit of nine
        // keeps std::stol in range even where long has 32 bits.
        size_t digits = name.find_last_not_of("0123456789") + 1;
        return digits < name.size() && name.size() - digits < 10 ? std::stol(name.substr(digits)) : -1L;
    };
    std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        return std::make_pair(number(a), a) < std::make_pair(number(b), b);
    });
    return names;
}

// None when nothing was counted to divide by: a level never started, a format never requested.
Json Rate(double part, double whole) {
    if (whole <= 0) return nullptr;
    return part / whole;
}

// In the order of SessionBin's results: a change to its edges must be made here too.
const char* const kSessionBinNames[kSessionBins] = {"under 1 min", "1-5 min",   "5-15 min",
                                                    "15-30 min",   "30-60 min", "60 min or more"};

Json SessionsJson(const SessionFigures& s) {
    Json bins = Json::array();
    for (int bin = 0; bin < kSessionBins; ++bin)
        bins.push_back({{"length", kSessionBinNames[bin]}, {"sessions", s.bins[bin]}});
    return {{"count", s.count},
            {"meanSeconds", Rate(s.seconds, static_cast<double>(s.count))},
            {"longestSeconds", s.longest},
            {"lengths", bins}};
}

} // namespace

void ReportTally::BeginLog(std::vector<Assignment> groups) {
    ++logs_;
    logGroups_ = std::move(groups);
    // assignments_ counts logs while groups_ counts players: a log with three players adds 1 here
    // and 3 to its group's players in Fold.
    for (const auto& [test, variant] : logGroups_)
        ++assignments_[test][variant];
}

void ReportTally::Add(const Json& record) {
    ++records_;
    PlayerTally& player = openPlayers_[Text(record, "player")];
    // Must come first: on a new launch it clears the open levels and ad units, which the calls
    // below would otherwise still count against.
    CountLaunch(record, player);
    CountLevel(record, player);
    CountAd(record, player);
    CountRevenue(record, player);
}

void ReportTally::EndLog() {
    for (auto& [ignored, player] : openPlayers_)
        Fold(player);
    // The tallies end with the log, so the same player name in a later log counts as another
    // player.
    openPlayers_.clear();
}

void ReportTally::Fold(PlayerTally& player) {
    // The last launch has no later record to end it, so its session is closed here, before the
    // sessions are copied into the groups.
    if (player.lastTime >= 0) AddSession(player.sessions, player.lastTime);
    ++players_;
    GroupFigures whole;
    whole.players = 1;
    for (const auto& [name, level] : player.gameAnalytics ? player.gameLevels : player.appLevels) {
        LevelFigures& into = levels_[name];
        into.starts += level.starts;
        into.completions += level.completions;
        into.failures += level.failures;
        ++into.players;
        whole.starts += level.starts;
        whole.completions += level.completions;
        whole.failures += level.failures;
    }
    for (const auto& [format, ad] : player.ads) {
        AdFigures& into = ads_[format];
        into.requests += ad.requests;
        into.fills += ad.fills;
        into.shows += ad.shows;
        for (const auto& [kind, count] : ad.failures)
            into.failures[kind] += count;
    }
    for (size_t source = 0; source < std::size(kRevenueSources); ++source) {
        // One source stands for the whole player and sources are never added together: with no
        // attribution impressions, 5 from game_analytics and 7 from app_analytics, 5 are counted.
        if (player.impressions[source] == 0) continue;
        whole.revenue = player.revenue[source];
        whole.impressions = player.impressions[source];
        break;
    }
    revenue_ += whole.revenue;
    impressions_ += whole.impressions;
    whole.sessions = player.sessions;
    AddSessions(sessions_, player.sessions);
    // A player counts in full in every group of the log, so with two tests the same player is in
    // two groups, and a sum over all groups would count it twice.
    for (const Assignment& group : logGroups_) {
        GroupFigures& into = groups_[group];
        into.players += whole.players;
        into.starts += whole.starts;
        into.completions += whole.completions;
        into.failures += whole.failures;
        into.impressions += whole.impressions;
        into.revenue += whole.revenue;
        AddSessions(into.sessions, whole.sessions);
    }
}

Json ReportTally::ToJson() const {
    std::vector<std::string> order = LevelOrder(levels_);
    Json levels = Json::array();
    std::string biggestDropOff;
    long biggest = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        const LevelFigures& l = levels_.at(order[i]);
        Json dropOff = nullptr;
        if (i + 1 < order.size()) {
            // Players of 100, 80 and 50 on three levels give drop-offs of 20, 30 and null, with
            // the second level the biggest. The loss is negative where the next level has more
            // players; a tie keeps the earlier level.
            long lost = l.players - levels_.at(order[i + 1]).players;
            dropOff = lost;
            if (lost > biggest) biggest = lost, biggestDropOff = order[i];
        }
        levels.push_back({{"level", order[i]},
                          {"starts", l.starts},
                          {"completions", l.completions},
                          {"failures", l.failures},
                          {"completionRate", Rate(l.completions, l.starts)},
                          {"players", l.players},
                          {"dropOff", dropOff}});
    }
    Json ads = Json::array();
    for (const auto& [format, a] : ads_) {
        Json failures = Json::object();
        for (const auto& [kind, count] : a.failures)
            failures[kind] = count;
        ads.push_back({{"format", format},
                       {"requests", a.requests},
                       {"fills", a.fills},
                       {"shows", a.shows},
                       {"failures", failures},
                       {"fillRate", Rate(a.fills, a.requests)}});
    }
    Json assignments = Json::object();
    for (const auto& [test, variants] : assignments_)
        for (const auto& [variant, players] : variants)
            assignments[test][variant] = players;
    Json groups = Json::array();
    for (const auto& [group, g] : groups_)
        groups.push_back({{"test", group.first},
                          {"variant", group.second},
                          {"players", g.players},
                          {"starts", g.starts},
                          {"completions", g.completions},
                          {"failures", g.failures},
                          {"completionRate", Rate(g.completions, g.starts)},
                          {"revenue", g.revenue},
                          {"impressions", g.impressions},
                          {"revenuePerPlayer", Rate(g.revenue, g.players)},
                          {"sessions", g.sessions.count},
                          {"meanSessionSeconds", Rate(g.sessions.seconds, g.sessions.count)}});
    return {{"logs", logs_},
            {"records", records_},
            {"tornLines", tornLines_},
            {"unreadableSkipped", skipped_},
            {"droppedEvents", dropped_},
            {"players", players_},
            {"levels", levels},
            {"biggestDropOff", biggestDropOff.empty() ? Json(nullptr) : Json(biggestDropOff)},
            {"ads", ads},
            {"revenue",
             {{"currency", "USD"},
              {"total", revenue_},
              {"impressions", impressions_},
              {"perImpression", impressions_ > 0 ? revenue_ / impressions_ : 0},
              {"perPlayer", players_ > 0 ? revenue_ / players_ : 0}}},
            {"sessions", SessionsJson(sessions_)},
            {"abAssignments", assignments},
            {"abGroups", groups}};
}

} // namespace app
