// The game of a window run, desktop or browser: the world, the player's storage and the outside services,
// started once and then stepped one frame of real time at a time by the driver's loop.
#pragma once

#include <chrono>
#include <memory>

#include "platform/engine/FolderLock.h"
#include <string>

#include "app/CommandLine.h"

namespace engine {
class World;
}

namespace app {

class AttemptRecorder;
class RunAudio;

class WindowSession {
  public:
    WindowSession();
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // Opens the storage and the services, hands the services the machine's vibration and web links (and
    // silences the sound for --mute), and loads the game, with its splash or without. On failure `error` is
    // one line and nothing saved has been touched.
    bool Start(const Options& options, std::string& error, bool splash = true);
    // The exit status a failed Start asks for: 1 when the store is out of reach, 2 otherwise (another copy
    // of the game holds the data folder, bad services input, ...).
    int startFailure() const { return startFailure_; }
    // One frame of the real time since the previous one (at most 1/20 s), drawn through the draw hook.
    void Step();
    // The game stood still (a lost drawing context): the next frame is one frame long, not the pause.
    void Resume() { ticked_ = false; }
    // A frame is on screen: the first one starts opening the sound (unless muted), so making it never
    // delays the first look; a later one starts it playing once it is open. The sound is silent while
    // a full-screen advert shows: the advert has the player's ears.
    void Shown();
    // --max-seconds of game time have passed.
    bool TimeIsUp() const;
    // Saves what was played and the replay of the attempt under way; false when some save since the start
    // failed (each failure told its line).
    bool Save();
    // The newest replay written; empty before the first.
    std::string LastReplay() const;
    // The newest problem report's replay; empty before the first.
    std::string LastReport() const;

  private:
    float Tick();

    Options options_;
    // Held for the whole session: a second copy on the same folder would save over this one's saves.
    engine::FolderLock lock_;
    std::unique_ptr<engine::World> world_;
    int startFailure_ = 2;
    // Ends before the world: it listens to the world's input.
    std::unique_ptr<AttemptRecorder> recorder_;
    // Closed before the world ends: the device's thread reads the mixer the services hold.
    std::unique_ptr<RunAudio> audio_;
    bool wantsAudio_ = false;
    bool ticked_ = false;
    std::chrono::steady_clock::time_point last_;
};

} // namespace app
