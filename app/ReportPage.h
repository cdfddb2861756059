// The report as one self-contained HTML page: the charts drawn as inline SVG, the figures in tables,
// nothing fetched and no script. Every bar carries its figure (`data-series`, `data-category`,
// `data-value` as the JSON has it), so the page can be checked against `report --json`.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace app {

// `figures` as ReportTally::ToJson makes them.
std::string ReportPage(const nlohmann::ordered_json& figures);

} // namespace app
