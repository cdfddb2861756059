// Films of a run and of a replay, made by the game's binary with ffmpeg and measured with ffprobe.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "tests/render/RenderTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

// A film takes some 0.1 s a frame on a busy machine; far beyond what these take.
constexpr int kRunSeconds = 300;

// A hero of 10 against 4 and 5: the fight is won a second after the drag.
const char* const kFight = "Tower 0,Tower 1\nPlayer=10,Normal=4,Normal=5\n";
// 83 frames up to the end of the drag, then the fight and the win: 600 frames, 10 s.
const char* const kScript = "wait 1\ntap PlayButton\ndrag-hero 1 0 0\nframes 517\n";

struct Ran {
    int status;
    std::string err;
};

Ran RunShell(const std::string& command, const fs::path& errFile) {
    int status = std::system((command + " >/dev/null 2>'" + errFile.string() + "'").c_str());
    std::ifstream in(errFile);
    std::stringstream text;
    text << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

// ffprobe's answer for one entry ("stream=nb_read_frames"), of the first stream of `kind` ("v", "a").
std::string Probe(const fs::path& film, const std::string& kind, const std::string& entry) {
    std::string command = "timeout 60 ffprobe -v error -count_frames -select_streams " + kind +
                          " -show_entries " + entry + " -of default=noprint_wrappers=1:nokey=1 '" +
                          film.string() + "'";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return "";
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    ::pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out.substr(0, out.find('\n'));
}

class Video : public ::testing::Test {
  protected:
    void SetUp() override {
        bin_ = std::getenv("FLOORFALL_BIN") ? std::getenv("FLOORFALL_BIN") : "";
        if (bin_.empty()) GTEST_SKIP() << "FLOORFALL_BIN is set when run under ctest";
        std::ofstream(dir_ / "fight.csv") << kFight;
        std::ofstream(dir_ / "fight.txt") << kScript;
    }
    std::string Play(const std::string& flags) const {
        return "timeout " + std::to_string(kRunSeconds) + " '" + bin_ + "' play --headless --level '" +
               (dir_ / "fight.csv").string() + "' --script '" + (dir_ / "fight.txt").string() +
               "' --data-dir '" + (dir_ / "data").string() + "' " + flags;
    }
    testsupport::TempDir temp_{"video"};
    fs::path dir_ = temp_.str();
    std::string bin_;
};

} // namespace

TEST_F(Video, FilmsHaveTheFramesAndDurationOfTheirRunAtTheirRate) {
    if (std::system("command -v ffprobe >/dev/null 2>&1") != 0) {
        const char* required = std::getenv("FLOORFALL_REQUIRE_GL");
        if (required && std::string(required) == "1")
            FAIL() << "no ffmpeg here (scripts/setup.sh installs it)";
        GTEST_SKIP() << "no ffmpeg here";
    }
    const fs::path replay = dir_ / "data" / "replays" / "attempt-000001.replay";
    struct Case {
        std::string name, command;
        const char* frames; // ffprobe's count of video frames
        double seconds;
        bool sound;
    };
    const Case cases[] = {
        // 10 s of a fight at 10 frames a second, with its sound.
        {"fight.webm",
         Play("--video-size 180x320 --video-fps 10 --video '" + (dir_ / "fight.webm").string() + "'"), "100",
         10, true},
        {"muted.webm",
         Play("--mute --video-size 90x160 --video-fps 6 --video '" + (dir_ / "muted.webm").string() + "'"),
         "60", 10, false},
        // The replay the first run left, filmed again: the same 600 frames, at 5 a second.
        {"replay.gif",
         "timeout " + std::to_string(kRunSeconds) + " '" + bin_ + "' replay '" + replay.string() +
             "' --video-fps 5 --gif '" + (dir_ / "replay.gif").string() + "'",
         "50", 10, false},
    };
    for (const Case& c : cases) {
        Ran ran = RunShell(c.command, dir_ / "err.txt");
        ASSERT_EQ(ran.status, 0) << c.name << ": " << ran.err;
        fs::path film = dir_ / c.name;
        ASSERT_TRUE(fs::exists(film)) << c.name;
        EXPECT_EQ(Probe(film, "v", "stream=nb_read_frames"), c.frames) << c.name;
        EXPECT_NEAR(std::atof(Probe(film, "v", "format=duration").c_str()), c.seconds, 0.15) << c.name;
        EXPECT_EQ(Probe(film, "a", "stream=codec_name"), c.sound ? "opus" : "") << c.name;
        EXPECT_FALSE(fs::exists(dir_ / "data" / "tmp" / "film"))
            << c.name << ": the temporary files are gone";
    }
}

TEST_F(Video, AMissingFfmpegIsOneLineAndNothingIsPlayed) {
    fs::create_directories(dir_ / "nothing");
    struct Case {
        std::string command;
        const char* line;
    };
    const Case cases[] = {
        {Play("--video '" + (dir_ / "a.webm").string() + "'"),
         "floorfall: --video needs the ffmpeg command (Debian's package ffmpeg); there is none on PATH\n"},
        {Play("--gif '" + (dir_ / "a.gif").string() + "'"),
         "floorfall: --gif needs the ffmpeg command (Debian's package ffmpeg); there is none on PATH\n"},
    };
    for (const Case& c : cases) {
        // PATH holds only an empty folder: `timeout` is found first, the game then finds no ffmpeg.
        std::string command = c.command;
        command.replace(0, command.find('\''), "timeout 60 env PATH='" + (dir_ / "nothing").string() + "' ");
        Ran ran = RunShell(command, dir_ / "err.txt");
        EXPECT_EQ(ran.status, 1) << c.line;
        EXPECT_EQ(ran.err, c.line);
        EXPECT_FALSE(fs::exists(dir_ / "a.webm") || fs::exists(dir_ / "a.gif"));
        EXPECT_FALSE(fs::exists(dir_ / "data" / "prefs.json")) << "the game never started";
    }
}

// A window's frames are as long as they took: a replay of frames of 1/30 s lasts twice its frames of 1/60 s,
// and so does its film.
TEST_F(Video, AReplayOfLongerFramesIsFilmedAtItsOwnPace) {
    if (std::system("command -v ffprobe >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ffmpeg here";
    ASSERT_EQ(RunShell(Play(""), dir_ / "err.txt").status, 0);
    std::ifstream in(dir_ / "data" / "replays" / "attempt-000001.replay");
    std::stringstream text;
    text << in.rdbuf();
    std::string replay = text.str();
    const std::string frames = "dt 0.016666668 600\n";
    size_t at = replay.find(frames);
    ASSERT_NE(at, std::string::npos) << replay;
    replay.replace(at, frames.size(), "dt 0.033333335 600\n");
    const fs::path slow = dir_ / "slow.replay";
    auto replayed = [&](const std::string& flags) {
        std::ofstream(slow, std::ios::trunc) << replay;
        return RunShell("timeout " + std::to_string(kRunSeconds) + " '" + bin_ + "' replay '" +
                            slow.string() + "' " + flags,
                        dir_ / "err.txt");
    };
    // The longer frames end elsewhere than recorded; the line names the state they end in, which the
    // replay then records.
    Ran first = replayed("");
    ASSERT_EQ(first.status, 1) << first.err;
    size_t hash = first.err.find("(hash ");
    ASSERT_NE(hash, std::string::npos) << first.err;
    size_t recorded = replay.rfind("hash \"");
    ASSERT_NE(recorded, std::string::npos);
    replay.replace(recorded, std::string::npos, "hash \"" + first.err.substr(hash + 6, 16) + "\"\n");
    const fs::path film = dir_ / "slow.webm";
    Ran filmed = replayed("--video-size 90x160 --video-fps 10 --video '" + film.string() + "'");
    ASSERT_EQ(filmed.status, 0) << filmed.err;
    EXPECT_EQ(Probe(film, "v", "stream=nb_read_frames"), "200");
    EXPECT_NEAR(std::atof(Probe(film, "v", "format=duration").c_str()), 20, 0.15);
}
