// Records a run's input and frame lengths as it is played, and writes a replay at the end of every level
// attempt: into DATA/replays/, the last 20 kept, each file replaced whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "app/Replay.h"
#include "core/Event.h"
#include "core/Locale.h"

namespace app {

// What a run was started with, as far as it changes play.
struct RecordingSetup {
    std::string dataDir;   // the player's data folder; the replays go below it
    std::string gameData;  // the game's own data folder, where the level files are
    std::string levelFile; // --level
    std::string sceneName; // --scene
    uint32_t seed = 0;
    bool dev = false;
    bool mute = false;
    std::vector<std::string> services;
    core::Locale locale = core::Locale::None;
    // The most the files of a folder (replays, reports) take together, and half of it the most a run's
    // frames do: a browser's storage holds a few MiB in all, the save among them.
    size_t keptBytes = SIZE_MAX;
};

class AttemptRecorder {
  public:
    static constexpr int kKept = 20;

    // Reads the storage and service settings as the run finds them: make it before the storage opens.
    AttemptRecorder(const RecordingSetup& setup, std::ostream& err);
    ~AttemptRecorder();
    AttemptRecorder(const AttemptRecorder&) = delete;
    AttemptRecorder& operator=(const AttemptRecorder&) = delete;

    // Starts listening to the current world's input; before its first frame.
    void Begin();
    // After each frame: an attempt starts with its scene and ends in the frame that asks for another.
    void AfterFrame();
    // The run ends: the attempt under way is written.
    void Finish();
    // The newest replay written; empty before the first.
    const std::string& lastFile() const { return lastFile_; }
    // The newest report's replay; empty before the first.
    const std::string& lastReport() const { return lastReport_; }

    // Writes the run so far as DATA/reports/report-N.replay and what happened beside it in report-N.txt
    // (the last 20 kept); returns the text's path, empty when nothing could be written (said in a line).
    std::string Report(const std::string& what);
    // What a report says when the storage did not reach the disk.
    static std::string SaveFailure();

    // Removes older files of FOLDER/PREFIX-N.EXTENSION than `number`, newest kept first, so that they take
    // at most `budget` bytes together with the `taken` of the newest.
    static void KeepWithin(const std::string& folder, const char* prefix,
                           const std::vector<const char*>& extensions, int64_t number, size_t taken,
                           size_t budget);

    // DATA/replays and DATA/reports
    static std::string Folder(const std::string& dataDir);
    static std::string ReportFolder(const std::string& dataDir);

  private:
    void Observe(const std::vector<engine::Input::Event>& events);
    // The first end the level announces is its outcome: a win after a loss pays nothing.
    void GameOver(bool win);
    void StartAttempt(const std::string& scene);
    void WriteAttempt();
    void Stop(const std::string& why);
    // The file: `head`'s lines, the frames so far, its hash.
    std::string Text(const Replay& head) const;
    // FOLDER/PREFIX-N.EXTENSION for each file, N from FOLDER/next; the paths, or none after a line on err.
    using Files = std::vector<std::pair<const char*, std::string>>;
    std::vector<std::string> WriteNumbered(const std::string& folder, const char* prefix, Files files);

    RecordingSetup setup_;
    std::ostream& err_;
    Replay replay_; // the head: what the run started from, its levels, the attempt
    // The lines of the frames so far, but the span under way: the recording kept as compact as the file.
    std::string frames_;
    ReplaySpan span_;
    bool listening_ = false;
    bool inAttempt_ = false;
    std::string outcome_; // of the attempt under way; empty until the level ends
    Connection gameOver_;
    std::string lastFile_;
    std::string lastReport_;
};

} // namespace app
