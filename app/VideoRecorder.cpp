/*
 * Films the game by drawing frames offscreen and piping their raw pixels to a child ffmpeg, which
 * scales and encodes them. Start launches the child, AttachSound may then hook a mixer into the
 * sound service, each AfterFrame call adds the pictures and sound samples that have come due, and
 * Finish ends the input, waits for the child and puts the result in place. A GIF is encoded
 * straight into the requested file; a WebM picture is made in the temporary folder, then copied
 * out or joined with the sound. The first failure while filming stops further frames and is
 * reported by Finish.
 */
#include "app/VideoRecorder.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/GameIcons.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Time.h"
#include "platform/engine/Untrusted.h"
#include "platform/render/OffscreenFrames.h"
#include "platform/services/SoundBank.h"
#include "platform/services/SoundMixer.h"
#include "platform/services/SoundService.h"

extern char** environ;

namespace app {
namespace {

namespace fs = std::filesystem;

// stat follows links, so a link to a program counts. The regular-file test is needed because
// directories usually pass the X_OK check too.
bool IsProgram(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Runs `args` with stdin from `input` (or /dev/null), stdout to /dev/null and stderr to `log`; the child's
// id, or -1 with errno set.
pid_t Spawn(const std::vector<std::string>& args, int input, const std::string& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate on stdin stays open across exec, while the pipe's own descriptors are
    // close-on-exec and vanish in the child.
    if (input >= 0)
        posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // Truncated at each start, so the log holds only the latest ffmpeg run's words.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // The pointers borrow the strings in `args`, which must stay unchanged until posix_spawn
    // returns. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    int failed = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number instead of setting errno, so it is moved there for the
    // caller.
    if (failed) {
        errno = failed;
        return -1;
    }
    return pid;
}

// True when the child ended with status 0.
bool Wait(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    // A child killed by a signal has no exit status and counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A pipe may take only part of the buffer at a time, so the rest is offered again until all of it
// is gone; an interrupted write is simply repeated.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Lowest byte first, as WAV wants it: the value 16 in 4 bytes is written 10 00 00 00 in hex.
void Put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xff);
}

// 16-bit mono PCM.
bool WriteWav(const std::string& path, const std::vector<float>& samples) {
    std::string data;
    data.reserve(samples.size() * 2);
    for (float s : samples) {
        // Mixed sounds can exceed the range, and 1.5 * 32767 would not fit 16 bits; clamped, it
        // becomes 32767.
        float clamped = s < -1 ? -1 : s > 1 ? 1 : s;
        Put(data, uint16_t(int16_t(clamped * 32767)), 2);
    }
    std::string head = "RIFF";
    // The size counts what follows this field: 36 bytes of header and the samples. 100 samples are
    // 200 bytes, giving 236.
    Put(head, uint32_t(36 + data.size()), 4);
    head += "WAVEfmt ";
    Put(head, 16, 4);
    Put(head, 1, 2); // PCM
    Put(head, 1, 2); // mono
    // The fields after the rate are bytes per second, bytes per sample and bits per sample; they
    // must change together with the sample format.
    Put(head, VideoRecorder::kSampleRate, 4);
    Put(head, VideoRecorder::kSampleRate * 2, 4);
    Put(head, 2, 2);
    Put(head, 16, 2);
    head += "data";
    Put(head, uint32_t(data.size()), 4);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << head << data;
    // Flushing first brings out a write error, such as a full disk, before the stream is tested.
    return bool(out.flush());
}

std::string Size(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

} // namespace

std::string FilmFolder(const std::string& dataDir) {
    return (fs::path(dataDir) / "tmp" / "film").string();
}

std::string FindFfmpeg() {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && IsProgram(folder + "/ffmpeg")) return folder + "/ffmpeg";
    return "";
}

VideoRecorder::VideoRecorder() = default;

// The pipe is closed before the wait, since ffmpeg reads until its input ends. After Finish the
// pipe, child and mixer are already let go; after a failed one the temporary folder is still
// removed here.
VideoRecorder::~VideoRecorder() {
    if (pipe_ >= 0) ::close(pipe_);
    if (pid_ > 0) Wait(pid_);
    if (sound_) sound_->SetMixer(nullptr);
    std::error_code ignored;
    if (!temp_.empty()) fs::remove_all(temp_, ignored);
}

bool VideoRecorder::Start(const VideoOptions& options, const std::string& tempFolder, std::string* error) {
    options_ = options;
    const char* flag = options.gif ? "--gif" : "--video";
    ffmpeg_ = FindFfmpeg();
    if (ffmpeg_.empty()) {
        *error =
            std::string(flag) + " needs the ffmpeg command (Debian's package ffmpeg); there is none on PATH";
        return false;
    }
    if (!options_.width) options_.width = options.gif ? kGifWidth : kWebmWidth;
    if (!options_.height) options_.height = options.gif ? kGifHeight : kWebmHeight;
    if (!options_.fps) options_.fps = options.gif ? kGifFps : kWebmFps;
    // At 15 s and 15 frames a second a GIF stops after 225 frames; a WebM has no practical limit.
    limit_ = options.gif ? int64_t(kGifSeconds * options_.fps) : INT64_MAX;
    std::error_code failed;
    // This folder is later removed with all its contents, so it must hold nothing else.
    temp_ = tempFolder;
    fs::create_directories(temp_, failed);
    if (failed) {
        *error = engine::Printable(temp_) + ": cannot make the film's temporary folder: " + failed.message();
        return false;
    }
    // The sound, when there is any, is joined afterwards: the picture goes to a file of its own first.
    picture_ = options.gif ? options.file : temp_ + "/picture.webm";
    std::string scale = "scale=" + std::to_string(options_.width) + ":" + std::to_string(options_.height);
    // Raw video has no header, so pixel format, size and rate are told here and must match the
    // frames written to the pipe.
    std::vector<std::string> args{ffmpeg_,
                                  "-hide_banner",
                                  "-loglevel",
                                  "error",
                                  "-y",
                                  "-f",
                                  "rawvideo",
                                  "-pix_fmt",
                                  "rgba",
                                  "-video_size",
                                  Size(engine::Camera::kScreenWidth, engine::Camera::kScreenHeight),
                                  "-framerate",
                                  std::to_string(options_.fps),
                                  "-i",
                                  "pipe:0"};
    if (options.gif) {
        // One copy of the frames yields the palette and the other is drawn with it, as a GIF has
        // at most 256 colours per palette.
        args.insert(args.end(),
                    {"-vf", scale + ":flags=lanczos,split[a][b];[a]palettegen[p];[b][p]paletteuse", "-loop",
                     "0", options.file});
    } else {
        args.insert(args.end(), {"-vf", scale, "-c:v", "libvpx", "-pix_fmt", "yuv420p", "-b:v", "4M", "-crf",
                                 "10", "-deadline", "realtime", "-cpu-used", "8", picture_});
    }
    int ends[2];
    // Close-on-exec matters for the write end: if ffmpeg inherited it, its input would never end.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        *error = std::string("cannot make a pipe to ffmpeg: ") + std::strerror(errno);
        return false;
    }
    // A film that ffmpeg stops taking is reported, not a reason to die of SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    pid_ = Spawn(args, ends[0], temp_ + "/ffmpeg.txt");
    // Saved before the close below, which may change errno. Closing our read end lets a write fail
    // once ffmpeg is gone.
    int spawnError = errno;
    ::close(ends[0]);
    pipe_ = ends[1];
    if (pid_ < 0) {
        *error = engine::Printable(ffmpeg_) + ": cannot run it: " + std::strerror(spawnError);
        return false;
    }
    frames_ = std::make_unique<render::OffscreenFrames>(GameDrawing());
    return true;
}

void VideoRecorder::AttachSound(services::SoundService& sound) {
    if (options_.gif || pipe_ < 0) return;
    // The same rate is used for the sounds, the sample count in AfterFrame and the WAV header; a
    // mismatch would shift pitch and length.
    mixer_ = std::make_shared<services::SoundMixer>(services::SoundBank::Synthesise(kSampleRate));
    sound_ = &sound;
    sound_->SetMixer(mixer_);
}

bool VideoRecorder::Fail(const std::string& line) {
    // Only the first failure is kept, as later ones tend to follow from it.
    if (failure_.empty()) failure_ = line;
    return false;
}

std::string VideoRecorder::FfmpegSaid() const {
    std::ifstream log(temp_ + "/ffmpeg.txt");
    std::string line, last;
    while (std::getline(log, line))
        if (!line.empty()) last = line;
    return last.empty() ? "it said nothing" : engine::Printable(last);
}

bool VideoRecorder::WriteFrame() {
    std::string error;
    if (!frames_->Draw(rgba_, error)) return Fail(error);
    if (!WriteAll(pipe_, rgba_.data(), rgba_.size()))
        return Fail("ffmpeg stopped taking frames (" + FfmpegSaid() + ")");
    ++written_;
    return true;
}

void VideoRecorder::AfterFrame() {
    if (pipe_ < 0 || !failure_.empty()) return;
    // A headless frame lasts 1/60 s; a replayed window's frames last what they lasted then.
    double ran = engine::Time::unscaledDeltaTime();
    // The film's frame i shows the game as the frame that began once i / fps seconds had gone by; a long
    // frame is shown as often as it covers the film's frames.
    constexpr double kSlack = 1e-6;
    // At 30 frames a second and game frames of 1/60 s, the clock at 0, 1/60 and 2/60 writes frame
    // 0, nothing, then frame 1. The slack absorbs rounding in the summed clock.
    while (written_ < limit_ && double(written_) / options_.fps <= clock_ + kSlack)
        if (!WriteFrame()) return;
    clock_ += ran;
    if (mixer_) {
        // Counted from the whole clock, so rounding does not add up: at 1000 samples a second,
        // three frames of 1/60 s make 50 samples, not 3 * 17 = 51.
        size_t due = size_t(std::llround(clock_ * kSampleRate));
        size_t mixed = samples_.size();
        if (due <= mixed) return;
        samples_.resize(due);
        mixer_->Mix(samples_.data() + mixed, int(due - mixed));
    }
}

bool VideoRecorder::JoinSound(std::string* error) {
    std::string wav = temp_ + "/sound.wav";
    if (!WriteWav(wav, samples_)) {
        *error = engine::Printable(wav) + ": cannot write the film's sound";
        return false;
    }
    // Takes the picture from the first input and the sound from the second; the picture is copied
    // without encoding it again.
    std::vector<std::string> args{ffmpeg_, "-hide_banner", "-loglevel", "error", "-y",
                                  "-i",    picture_,       "-i",        wav,     "-map",
                                  "0:v",   "-map",         "1:a",       "-c:v",  "copy",
                                  "-c:a",  "libopus",      "-b:a",      "96k",   options_.file};
    pid_t pid = Spawn(args, -1, temp_ + "/ffmpeg.txt");
    if (pid < 0 || !Wait(pid)) {
        *error = "ffmpeg could not join the sound to " + engine::Printable(options_.file) + " (" +
                 FfmpegSaid() + ")";
        return false;
    }
    return true;
}

bool VideoRecorder::Finish(std::string* error) {
    if (sound_) sound_->SetMixer(nullptr);
    sound_ = nullptr;
    ::close(pipe_);
    pipe_ = -1;
    // The pipe must be closed by now, or ffmpeg would wait for more frames and this call for
    // ffmpeg.
    bool encoded = Wait(pid_);
    pid_ = -1;
    // Checked only after the wait, so the child is collected on this path too.
    if (!failure_.empty()) {
        *error = failure_;
        return false;
    }
    if (!encoded || written_ == 0) {
        *error = "ffmpeg could not make " + engine::Printable(options_.file) + " (" +
                 (written_ ? FfmpegSaid() : std::string("the run had no frame")) + ")";
        return false;
    }
    if (mixer_ && !JoinSound(error)) return false;
    std::error_code moved;
    if (!mixer_ && !options_.gif)
        fs::copy_file(picture_, options_.file, fs::copy_options::overwrite_existing, moved);
    // Still clear when nothing was copied, as for a GIF or a film joined with sound.
    if (moved) {
        *error = engine::Printable(options_.file) + ": cannot be written: " + moved.message();
        return false;
    }
    std::error_code ignored;
    fs::remove_all(temp_, ignored);
    // Leaves the destructor nothing to remove.
    temp_.clear();
    return true;
}

} // namespace app
