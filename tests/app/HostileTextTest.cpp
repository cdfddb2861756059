// Outside text that carries terminal escapes (a title set and a clipboard write, in their 7-bit and 8-bit
// forms) is quoted escaped wherever a message quotes it: a report, a bad --service, a bad services.json, a
// bad creative, the shop's mended lines and a bad remote-values cache.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/services/Services.h"
#include "shop/TowerShopData.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

const std::string kHostile = "\x1b]0;owned\x07\x1b]52;c;b3duZWQ=\x07\xc2\x9d"
                             "0;c1\xc2\x9c";
const std::string kShippedAds = std::string(FLOORFALL_SOURCE_DIR) + "/data/ads";

// Whether a terminal shown `text` could be steered by it: a control byte other than a line feed, or a C1
// control.
bool Steers(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if ((byte < 0x20 && byte != '\n') || byte == 0x7F) return true;
        if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0)
            return true;
    }
    return false;
}

// The text in a JSON string: the escape bytes themselves once parsed.
std::string InJson(const std::string& text) {
    return engine::Json::Dump(nlohmann::ordered_json(text));
}

void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

class HostileText : public ::testing::Test {
  protected:
    testsupport::TestWorld world_;
    testsupport::TempDir root_{"hostile"};
    // A data folder whose own name carries the escapes, as a path given on the command line may.
    fs::path dir_ = root_.path() / kHostile;

    void SetUp() override { fs::create_directories(dir_); }

    // Each message must quote the outside text, escaped: it says what is wrong, and cannot steer.
    void ExpectQuotedSafely(const std::string& what, const std::string& message) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(Steers(message)) << message;
        EXPECT_NE(message.find("\\x1b]0;owned\\x07"), std::string::npos) << message;
    }

    std::string ServicesError(const std::string& dataDir, const std::string& ads,
                              const std::vector<std::string>& overrides = {}) {
        std::string error;
        EXPECT_EQ(services::Services::Open(dataDir, ads, overrides, &error), nullptr);
        return error;
    }
};

TEST_F(HostileText, NoMessageQuotingOutsideTextPassesItsEscapes) {
    // The report's table: a level, an advert format and failure, a test and its variant from a player.
    Write(
        dir_ / "events.jsonl",
        R"({"seq":1,"time":1,"service":"game_analytics","name":"progression","params":{"status":"start","progression":)" +
            InJson(kHostile) + "}}\n" +
            R"({"seq":2,"time":2,"service":"game_analytics","name":"ad","params":{"action":"failed_show","adType":)" +
            InJson(kHostile) + R"(,"errorKind":)" + InJson(kHostile) + "}}\n");
    Write(dir_ / "prefs.json", R"({"AssignedGroup_)" + InJson(kHostile).substr(1) +
                                   R"(:{"type":"string","value":)" + InJson(kHostile) + "}}");
    std::istringstream in;
    std::ostringstream out, err;
    ASSERT_EQ(app::Main({"report", (dir_ / "events.jsonl").string()}, in, out, err), 0) << err.str();
    ExpectQuotedSafely("report", out.str());

    std::ostringstream flagOut, flagErr;
    app::Main({"play", "--service", kHostile + "=1"}, in, flagOut, flagErr);
    ExpectQuotedSafely("--service KEY", flagErr.str());
    ExpectQuotedSafely("--service VALUE",
                       ServicesError(dir_.string(), kShippedAds, {"ads.country=" + kHostile}));

    Write(dir_ / "services.json", "{" + InJson(kHostile) + ":1}");
    ExpectQuotedSafely("services.json", ServicesError(dir_.string(), kShippedAds));
    fs::remove(dir_ / "services.json");

    Write(dir_ / "card.json", R"({"format":)" + InJson(kHostile) + "}");
    ExpectQuotedSafely("creative", ServicesError(root_.str(), dir_.string()));
    fs::remove(dir_ / "card.json");

    // Not JSON: the line names the file, in the folder of that name.
    Write(dir_ / "remote_config.json", "[1");
    engine::Log::TakeRecent();
    std::string error;
    EXPECT_NE(services::Services::Open(dir_.string(), kShippedAds, {}, &error), nullptr) << error;
    ExpectQuotedSafely("remote values", Joined(engine::Log::TakeRecent()));

    // The shop's stored list names a look the game has no floors for, in use.
    ASSERT_TRUE(engine::Prefs::Open(dir_.string()));
    engine::Prefs::SetString(TowerShopData::kAssetName,
                             R"({"itemDatas":[{"towerName":"Classic","purchased":true,"price":0},)"
                             R"({"towerName":)" +
                                 InJson(kHostile) +
                                 R"(,"purchased":true,"price":5}],"currentSelectTowerName":)" +
                                 InJson(kHostile) + "}");
    TowerShopData shop;
    shop.itemDatas = {{"Classic", true, 0}};
    shop.currentSelectTowerName = "Classic";
    engine::Log::TakeRecent();
    shop.Load();
    ExpectQuotedSafely("shop", Joined(engine::Log::TakeRecent()));
}

} // namespace
