/*
 * Sends the entries of the shipped report file to analytics and remembers the application version
 * they were sent for. The stored version is compared first, so a launch that has already reported
 * never touches the file. Every early return leaves the stored version as it was, and a later call
 * tries again.
 */
#include "sdk/SdkReporter.h"

#include <filesystem>
#include <vector>

#include "core/TextFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/World.h"
#include "sdk/SdkServices.h"

namespace Corvane {
namespace {

// Splits at semicolons and drops empty pieces: "a;;b;" gives "a" and "b". After the last piece,
// start becomes size + 1, which ends the loop.
std::vector<std::string> Entries(const std::string& details) {
    std::vector<std::string> entries;
    size_t start = 0;
    while (start <= details.size()) {
        size_t end = details.find(';', start);
        if (end == std::string::npos) end = details.size();
        if (end > start) entries.push_back(details.substr(start, end - start));
        start = end + 1;
    }
    return entries;
}

} // namespace

std::string& SdkReporter::resourceFolder() {
    struct Folder {
        std::string path;
    };
    return engine::World::Current().Local<Folder>().path;
}

void SdkReporter::ReportSdksToGA() {
    services::Services* hub = SdkServices::Get();
    if (!hub) return;
    const std::string& version = hub->Settings().appVersion;
    if (engine::Prefs::GetString(kSentKey) == version) return;
    std::string path =
        (std::filesystem::path(resourceFolder()) / (std::string(kResource) + ".json")).string();
    std::string text, reason;
    if (!core::ReadTextFile(path, text, reason)) {
        engine::Log::Write(path + ": " + reason + "; the SDK report is sent on a later launch");
        return;
    }
    std::string details;
    if (!FromJson(text, &details)) {
        engine::Log::Write(path + ": expected {\"sdkDetails\": \"a;b;...\"}; the SDK report is not sent");
        return;
    }
    // Sent before game analytics runs, the report would be lost; it goes again on the next launch.
    if (!hub->Analytics().IsInitialized()) {
        engine::Log::Write("SDK report: game analytics is not running; sent on a later launch");
        return;
    }
    for (const std::string& entry : Entries(details))
        hub->Analytics().RecordDesign(entry);
    // Stored only after the loop has handed over every entry, since this value is what stops the
    // next report.
    engine::Prefs::SetString(kSentKey, version);
    engine::Prefs::Save();
}

} // namespace Corvane
