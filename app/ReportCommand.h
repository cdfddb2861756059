// `floorfall report`: the operator's morning figures from events logs, one player's or many pooled. Per
// level the funnel (starts, completions, failures, completion rate); per advert format requests, fills,
// shows, failures by error kind and the fill rate; revenue in total and per impression; the A/B
// assignments in the players' storage. The log's schema is in docs/services.md.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace app {

// `report [--data-dir DIR | LOG...] [--json]` from the command line's words; false with one line in *error.
bool ResolveReport(const std::vector<std::string>& words, Options* options, const std::string& playOnlyFlag,
                   std::string* error);

// `dataDir`: the events log there (with its rotated files) and the storage beside it; `logs`: these logs
// (each with its rotated files, and the storage in its folder when there is one). Only one of the two may
// be given; with neither, the player's data folder is read. Text on `out`, or one JSON object with `json`.
// Exit status 0; 1 with one line on `err` when no log is found or one cannot be read.
int RunReport(const std::string& dataDir, const std::vector<std::string>& logs, bool json, std::ostream& out,
              std::ostream& err);

} // namespace app
