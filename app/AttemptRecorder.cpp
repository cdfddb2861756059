/*
 * Keeps a run's frames and input as replay text in memory, and puts a head before it and a state
 * hash after it when an attempt ends or a report is asked for. Begin hooks the input observer,
 * whose calls feed Observe; AfterFrame then looks at the scene to open or close an attempt. The
 * text is not cut at attempts, so a later replay also holds the frames of the earlier ones. Both
 * kinds of file go through WriteNumbered, which takes the number from the folder's counter, makes
 * room and replaces files whole.
 */
#include "app/AttemptRecorder.h"

#include <algorithm>
#include <charconv>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstdio>
#include <ostream>

#include "app/Dump.h"
#include "content/Showcase.h"
#include "content/levels/LevelLists.h"
#include "core/EventManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Json.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/StoreFiles.h"
#include "platform/engine/Time.h"
#include "platform/engine/Untrusted.h"

namespace app {
namespace {

// What the storage and the settings may hold; more is not read into a replay.
constexpr size_t kSnapshotLimit = 1 << 20;
// More than the lines around the frames take: the storage and settings, the levels, the hash.
constexpr size_t kHeadRoom = 3 << 20;

// A missing file and a failed read both give an empty text; callers cannot tell them apart.
std::string ReadIfThere(const std::string& path) {
    std::string text, error;
    if (!engine::StoreFiles::Exists(path) || !engine::StoreFiles::Read(path, kSnapshotLimit, &text, &error))
        return "";
    return text;
}

// Written beside, then moved over the old file in one step.
bool ReplaceFile(const std::string& folder, const std::string& path, const std::string& text,
                 std::string* error) {
    std::string temp = path + ".tmp";
    // Stops at the first failure, so a failed write or rename leaves the old file in place. The
    // folder is synced last because the rename itself is an entry in it.
    return engine::StoreFiles::WriteDurably(temp, text, error) &&
           engine::StoreFiles::Rename(temp, path, error) && engine::StoreFiles::SyncFolder(folder, error);
}

// FOLDER/PREFIX-NNNNNN.EXTENSION
std::string NumberedFile(const std::string& folder, const char* prefix, int64_t number,
                         const char* extension) {
    char name[64];
    std::snprintf(name, sizeof name, "/%s-%06lld.%s", prefix, static_cast<long long>(number), extension);
    return folder + name;
}

// The number the next replay takes; 1 for a new folder or a counter that does not read.
int64_t NextNumber(const std::string& counter) {
    std::string text = ReadIfThere(counter);
    int64_t number = 0;
    // Parsing stops at the first non-digit, so "12\n" gives 12. Empty text, a number too big for
    // 64 bits, 0 and negatives all give 1.
    auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    return result.ec == std::errc() && number >= 1 ? number : 1;
}

// A long run's replay is megabytes, made again at each attempt's end: its pages go back to the system
// once written rather than stay resident for the rest of the run.
void GiveBackMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// "5 MiB", "512 KiB"
std::string Size(size_t bytes) {
    // Whole MiB are told as such, anything else in KiB rounded down: 1572864 bytes is "1536 KiB".
    return bytes % (1 << 20) == 0 ? std::to_string(bytes >> 20) + " MiB"
                                  : std::to_string(bytes >> 10) + " KiB";
}

// Decides only whether a level file is hashed for the head; attempts in named scenes are recorded
// too.
bool IsLevelScene(const std::string& scene) {
    return scene != "Loading" && scene != "Main" && !content::IsNamedScene(scene);
}

} // namespace

std::string AttemptRecorder::Folder(const std::string& dataDir) {
    return dataDir + "/replays";
}

std::string AttemptRecorder::SaveFailure() {
    std::string line = engine::Prefs::LastSaveFailure();
    return line.empty() ? "a save did not reach the disk" : "a save failed: " + line;
}

std::string AttemptRecorder::ReportFolder(const std::string& dataDir) {
    return dataDir + "/reports";
}

// The setup is copied, but `err` is kept by reference and must outlive the recorder.
AttemptRecorder::AttemptRecorder(const RecordingSetup& setup, std::ostream& err) : setup_(setup), err_(err) {
    replay_.version = FLOORFALL_VERSION;
    replay_.seed = setup.seed;
    replay_.dev = setup.dev;
    replay_.mute = setup.mute;
    replay_.lang = std::string(core::LocaleName(setup.locale));
    replay_.restAfter = engine::Time::restAfter();
    replay_.levelFile = setup.levelFile;
    replay_.sceneName = setup.sceneName;
    replay_.services = setup.services;
    replay_.store = ReadIfThere(setup.dataDir + "/prefs.json");
    replay_.serviceSettings = ReadIfThere(setup.dataDir + "/services.json");
}

AttemptRecorder::~AttemptRecorder() {
    // The observer holds `this`, so it must not stay set after the recorder is gone. After Stop it
    // is already cleared.
    if (listening_) engine::Input::SetObserver({});
}

void AttemptRecorder::Begin() {
    listening_ = true;
    gameOver_ = EventManager::GameOver.Connect(this, &AttemptRecorder::GameOver);
    engine::Input::SetObserver([this](const std::vector<engine::Input::Event>& events) { Observe(events); });
}

void AttemptRecorder::Observe(const std::vector<engine::Input::Event>& events) {
    float seconds = engine::Time::unscaledDeltaTime();
    // Equal frame lengths are run-length coded, compared exactly. With lengths 16, 16, 16, 33 ms
    // the fourth frame writes out a span of three and opens a new one.
    if (span_.frames > 0 && span_.seconds != seconds) {
        frames_ += SpanLine(span_);
        span_ = {};
    }
    span_.seconds = seconds;
    ++span_.frames;
    int64_t frame = engine::Time::frameCount();
    // Events carry their own frame number, since their lines land before the line of the span that
    // covers them, which is still open.
    for (const engine::Input::Event& e : events)
        frames_ += EventLine({frame, e});
    // Room for the head and the lines still to come.
    size_t limit = std::min(kReplayFileLimit - kHeadRoom, setup_.keptBytes / 2);
    // Tested after the frame's lines are added, so the text can pass the limit by one frame. With
    // 4 MiB to keep, the frames get at most 2 MiB.
    if (frames_.size() > limit)
        Stop("the run's frames have outgrown a replay (" + Size(limit) +
             "); its later attempts are not recorded");
}

void AttemptRecorder::Stop(const std::string& why) {
    err_ << "floorfall: " << why << std::endl;
    engine::Input::SetObserver({});
    // Clearing both flags turns AfterFrame, Finish, GameOver and Report into no-ops; replays
    // already written stay.
    listening_ = inAttempt_ = false;
    frames_.clear();
    frames_.shrink_to_fit();
}

std::string AttemptRecorder::Text(const Replay& head) const {
    std::string text = ReplayHead(head) + frames_;
    // The open span is written into the copy only and goes on counting, so a text can be made in
    // mid-run without disturbing the recording.
    if (span_.frames > 0) text += SpanLine(span_);
    return text + HashLine(head.hash);
}

void AttemptRecorder::AfterFrame() {
    if (!listening_) return;
    const std::string& scene = engine::SceneManager::GetActiveScene()->name();
    if (!inAttempt_ && scene != "Loading" && scene != "Main") StartAttempt(scene);
    // Asks for a pending load rather than a changed name, so a retry that loads the same scene
    // also ends the attempt.
    if (inAttempt_ && engine::SceneManager::LoadPending()) WriteAttempt();
    if (engine::Application::TakeReportRequest()) Report("the player asked for it in the settings panel");
}

void AttemptRecorder::Finish() {
    if (inAttempt_) WriteAttempt();
}

void AttemptRecorder::GameOver(bool win) {
    if (inAttempt_ && outcome_.empty()) outcome_ = win ? "won" : "lost";
}

void AttemptRecorder::StartAttempt(const std::string& scene) {
    inAttempt_ = true;
    outcome_.clear();
    replay_.attemptScene = scene;
    replay_.attemptStart = engine::Time::frameCount();
    if (!IsLevelScene(scene)) return;
    // A level played again is listed once, with the hash taken at its first attempt.
    for (const ReplayLevel& level : replay_.levels)
        if (level.scene == scene) return;
    std::string file =
        setup_.levelFile.empty() ? content::LevelFilePath(setup_.gameData, scene) : setup_.levelFile;
    std::string text, error;
    engine::ReadFileAtMost(file, kSnapshotLimit, text, error);
    replay_.levels.push_back({scene, file, TextHash(text)});
}

void AttemptRecorder::WriteAttempt() {
    // Cleared first, so that Finish does not write the same attempt a second time.
    inAttempt_ = false;
    replay_.hash = StateHash();
    replay_.outcome = outcome_.empty() ? "left" : outcome_;
    std::vector<std::string> written =
        WriteNumbered(Folder(setup_.dataDir), "attempt", Files{{"replay", Text(replay_)}});
    if (!written.empty()) lastFile_ = written[0];
}

std::string AttemptRecorder::Report(const std::string& what) {
    if (!listening_) return "";
    // Works on a copy: the attempt under way keeps its own head and can still end normally.
    Replay now = replay_;
    now.outcome.clear();
    // Between attempts the head still names the previous attempt's scene.
    if (!inAttempt_) now.attemptScene = engine::SceneManager::GetActiveScene()->name();
    now.hash = StateHash();
    std::string folder = ReportFolder(setup_.dataDir);
    // The text has to name the replay before it is written. WriteNumbered reads the same counter
    // again and gets the same number, as nothing moves it in between.
    std::string replay = NumberedFile(folder, "report", NextNumber(folder + "/next"), "replay");
    std::string text = std::string("floorfall ") + FLOORFALL_VERSION + ": a problem report\n" +
                       "what: " + what + "\n" + "scene: " + now.attemptScene + ", frame " +
                       std::to_string(engine::Time::frameCount()) + "\n" + "replay: " + replay +
                       " (floorfall replay FILE plays the run up to the report)\n";
    std::vector<std::string> written =
        WriteNumbered(folder, "report", Files{{"replay", Text(now)}, {"txt", text}});
    if (written.empty()) return "";
    lastReport_ = written[0];
    err_ << "floorfall: a problem report is in " << written[1] << '\n';
    return written[1];
}

void AttemptRecorder::KeepWithin(const std::string& folder, const char* prefix,
                                 const std::vector<const char*>& extensions, int64_t number, size_t taken,
                                 size_t budget) {
    // For number 25 this visits 24 down to 6: 19 older files, which with the new one make 20.
    for (int64_t older = number - 1; older >= 1 && older > number - kKept; --older)
        for (const char* extension : extensions) {
            std::string path = NumberedFile(folder, prefix, older, extension);
            std::string text, error;
            engine::FileProblem problem = engine::FileProblem::None;
            // With a budget of 100, 40 taken and older files of 30, 50 and 10 bytes, the 30 stays
            // (70 taken), the 50 does not fit in the remaining 30 and goes, and so does the 10,
            // though it would fit. A missing number is skipped without ending the count.
            if (taken <= budget && engine::StoreFiles::Read(path, budget - taken, &text, &error, &problem)) {
                taken += text.size();
            } else if (problem != engine::FileProblem::Missing) {
                // Past the budget: this one and every older one go.
                taken = budget + 1;
                engine::StoreFiles::Remove(path);
            }
        }
}

std::vector<std::string> AttemptRecorder::WriteNumbered(const std::string& folder, const char* prefix,
                                                        Files files) {
    std::string counter = folder + "/next";
    std::string error;
    if (!engine::StoreFiles::MakeFolder(folder, &error)) {
        err_ << "floorfall: cannot make the folder " << engine::Quoted(folder) << ": " << error << '\n';
        return {};
    }
    int64_t number = NextNumber(counter);
    // SIZE_MAX means no byte budget; then only the count of files limits the folder.
    if (setup_.keptBytes != SIZE_MAX) {
        size_t taken = 0;
        std::vector<const char*> extensions;
        for (const auto& [extension, text] : files) {
            taken += text.size();
            extensions.push_back(extension);
        }
        // Made room for first: a storage that is full would refuse the new file.
        KeepWithin(folder, prefix, extensions, number, taken, setup_.keptBytes);
    }
    std::vector<std::string> paths;
    for (const auto& [extension, text] : files) {
        paths.push_back(NumberedFile(folder, prefix, number, extension));
        if (!ReplaceFile(folder, paths.back(), text, &error)) {
            err_ << "floorfall: cannot write " << engine::Quoted(paths.back()) << ": " << error << '\n';
            return {};
        }
    }
    // Moved on only after every file is in place: after a failure the next write takes the same
    // number and replaces what was left.
    if (!ReplaceFile(folder, counter, std::to_string(number + 1) + "\n", &error)) {
        err_ << "floorfall: cannot write " << engine::Quoted(counter) << ": " << error << '\n';
        return {};
    }
    // One number per call is enough, as each call moves the window by one: writing 25 removes 5.
    if (number > kKept)
        for (const auto& file : files)
            engine::StoreFiles::Remove(NumberedFile(folder, prefix, number - kKept, file.first));
    // The texts are freed before the trim, which can return only memory no longer in use.
    files.clear();
    GiveBackMemory();
    return paths;
}

} // namespace app
