// `report` on one player's folder: the saved record in the storage beside the log, then the log's lines.
// The input is split at its first newline: before it the record text (stored as `data`, as the game keeps
// it), after it the events log. The record is laid into a sound store so the fuzzer spends its time on the
// record and the log, not on the storage's own syntax (fuzz_store has that).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/ReportCommand.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path folder = "/dev/shm/floorfall-fuzz-report-" + std::to_string(::getpid());
    return folder;
}

void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool made = [] {
        fs::create_directories(Folder());
        return std::atexit([] { fs::remove_all(Folder()); }) == 0;
    }();
    (void)made;
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t newline = input.find('\n');
    std::string record = input.substr(0, newline);
    std::string log = newline == std::string::npos ? "" : input.substr(newline + 1);
    nlohmann::ordered_json store = {{"data", {{"type", "string"}, {"value", record}}},
                                    {"AssignedGroup_Test4", {{"type", "string"}, {"value", record}}}};
    Write(Folder() / "prefs.json", store.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    Write(Folder() / "events.jsonl", log);
    std::istringstream in;
    for (bool json : {false, true}) {
        std::ostringstream out, err;
        app::ReportRequest request;
        request.dataDir = Folder().string();
        request.json = json;
        int status = app::RunReport(request, in, out, err);
        // The log is there and readable: whatever it holds, the report is made.
        if (status != 0) std::abort();
        // What players wrote never reaches a terminal as a control sequence.
        if (!json && out.str().find('\x1b') != std::string::npos) std::abort();
    }
    return 0;
}
