// `--video OUT.webm` and `--gif OUT.gif`: films a run without a window. Each game frame (1/60 s headless) is
// drawn offscreen when the film's clock reaches it, and piped raw to Debian's `ffmpeg` command (run with an
// argument list, never through a shell), which scales it to the chosen size and encodes it; the game's sound
// is mixed offline for the same frames and joined to a WebM at the end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace services {
class SoundMixer;
class SoundService;
} // namespace services

namespace render {
class OffscreenFrames;
}

namespace app {

struct VideoOptions {
    std::string file;                   // the film; empty: none
    bool gif = false;                   // --gif: a short clip without sound
    int width = 0, height = 0, fps = 0; // 0: the defaults for the kind of film
};

class VideoRecorder {
  public:
    static constexpr int kWebmWidth = 720, kWebmHeight = 1280, kWebmFps = 30;
    static constexpr int kGifWidth = 360, kGifHeight = 640, kGifFps = 15;
    // A GIF is a clip: its frames stop here, the run goes on.
    static constexpr double kGifSeconds = 15;
    static constexpr int kSampleRate = 48000;

    VideoRecorder();
    ~VideoRecorder();
    VideoRecorder(const VideoRecorder&) = delete;
    VideoRecorder& operator=(const VideoRecorder&) = delete;

    // Finds ffmpeg and starts it, the temporary files in `tempFolder` (made, and removed by Finish). False
    // with one line; nothing of the game has run yet.
    bool Start(const VideoOptions& options, const std::string& tempFolder, std::string* error);
    // Mixes what `sound` plays into a WebM, from now on (a run not muted); a GIF has none.
    void AttachSound(services::SoundService& sound);
    // After each game frame: its sound, and its picture when the film's clock has reached it. The first
    // failure is kept for Finish; later frames are dropped.
    void AfterFrame();
    // Ends the film: waits for ffmpeg and joins the sound. False with one line.
    bool Finish(std::string* error);
    int64_t FramesWritten() const { return written_; }

  private:
    bool Fail(const std::string& line);
    bool WriteFrame();
    bool JoinSound(std::string* error);
    std::string FfmpegSaid() const;

    VideoOptions options_;
    std::string temp_, ffmpeg_, picture_;
    std::unique_ptr<render::OffscreenFrames> frames_;
    std::shared_ptr<services::SoundMixer> mixer_;
    services::SoundService* sound_ = nullptr;
    std::vector<float> samples_;
    std::vector<uint8_t> rgba_;
    double clock_ = 0; // the game's frames run so far, in seconds
    int64_t written_ = 0, limit_ = 0;
    pid_t pid_ = -1;
    int pipe_ = -1;
    std::string failure_;
};

// Where a run on `dataDir` keeps a film's frames and sound until they are joined: its temporary area.
std::string FilmFolder(const std::string& dataDir);

// The `ffmpeg` command on PATH, or "" when there is none.
std::string FindFfmpeg();

} // namespace app
