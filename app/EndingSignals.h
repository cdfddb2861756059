// Ctrl-C, SIGTERM, SIGHUP and a closed output pipe (`| head -1`) end a run as a clean end would: while an
// EndingSignals lives, the first such signal is only noted; the run sees Caught(), winds down (a self-playing
// run prints its summary, the storage is saved, the temporary folder goes) and Reraise() then ends the
// process as the signal asked. A signal again a second or more later ends it at once. A signal ignored on
// purpose (nohup) stays ignored.
#pragma once

namespace app {

class EndingSignals {
  public:
    EndingSignals();
    ~EndingSignals();
    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;

    // The signal caught since the object was made, or 0. A handler can reach no world: this is the
    // process's own.
    static int Caught();
    // "SIGINT", ... for a message.
    static const char* Name(int signal);
    // Ends the process by the signal caught, with its default action; returns when none was caught.
    void Reraise();

  private:
    bool installed_[4] = {};
};

} // namespace app
