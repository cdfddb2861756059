// `floorfall report`: the operator's morning figures from events logs, one player's or many pooled, read in
// one streaming pass. Per level the funnel (starts, completions, failures, completion rate, players who
// reached it); per advert format requests, fills, shows, failures by error kind and the fill rate; revenue
// in total, per impression and per player; the session lengths; the A/B groups on the same figures. As
// text, JSON or a page. The log's schema is in docs/services.md.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace app {

// `report [--data-dir DIR | LOG...] [--json] [--html FILE]` from the command line's words; false with one
// line in *error.
bool ResolveReport(const std::vector<std::string>& words, Options* options, const std::string& playOnlyFlag,
                   std::string* error);

struct ReportRequest {
    std::string dataDir;           // the events log there (with its rotated files) and the storage beside it
    std::vector<std::string> logs; // logs (each with its rotated files), folders of logs, "-" for `in`
    bool json = false;             // one JSON object on `out` in place of the text
    std::string htmlFile;          // also (or only, without `json`) the page written there
};

// Only one of `dataDir` and `logs` may be given; with neither, the player's data folder is read. Exit
// status 0; 1 with one line on `err` when no log is found or one cannot be read, or the page not written.
int RunReport(const ReportRequest& request, std::istream& in, std::ostream& out, std::ostream& err);

} // namespace app
