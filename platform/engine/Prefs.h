// Key-value storage of ints, floats and strings, kept in memory and written to one file on Save().
#pragma once

#include <string>
#include <vector>

namespace engine::Prefs {
// Opens the storage file `prefs.json` in `dataDir` (created when missing) and loads it. A file that is
// not a JSON object (or larger than 16 MiB, or not a regular file) is set aside under another name and the
// previous good save (prefs.json.previous) is read instead, reported in one log line; with none, the
// storage starts empty. Entries that are not sound are kept in a side file (prefs.json.rejected-TIME, each
// with the reason), reported in one line, and every sound entry is kept. A store that is there but cannot
// be opened or read (permission, I/O error) is no corrupt store: false with one line in *error (in the
// log when `error` is null), nothing set aside, and Save writes nothing until an Open succeeds.
bool Open(const std::string& dataDir, std::string* error = nullptr);
// Reads the store as Open would, changing nothing on disk (nothing set aside, no file removed); Save then
// writes nothing. For readers beside a running game, which holds the folder's lock.
bool OpenToRead(const std::string& dataDir, std::string* error = nullptr);
// $XDG_DATA_HOME/floorfall, else ~/.local/share/floorfall.
std::string DefaultDataDir();
// The storage file's path; empty before Open.
std::string FilePath();

void SetInt(const std::string& key, int value);
void SetFloat(const std::string& key, float value);
void SetString(const std::string& key, const std::string& value);
int GetInt(const std::string& key, int fallback = 0);
float GetFloat(const std::string& key, float fallback = 0);
std::string GetString(const std::string& key, const std::string& fallback = "");
bool HasKey(const std::string& key);
enum class Kind { None, Int, Float, String };
// What the key holds; None when it is not there.
Kind KindOf(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();
// Sorted.
std::vector<std::string> Keys();
// Replaces the file atomically; returns false when it could not be written, with a line in the log and
// on stderr, echoed or not.
bool Save();
// Files written whole since Open: one a save that succeeded.
int Saves();
// Saves that failed since Open, and the line the last one wrote; a run's exit status reports them.
int FailedSaves();
std::string LastSaveFailure();
// Wall time spent in Save so far: mostly waiting for the disk to confirm, which a busy disk stretches.
double SecondsSaving();
} // namespace engine::Prefs

namespace engine::Prefs::testing {
// While on, Save() stops after the temporary file is on disk and before it replaces the old one, as a crash
// there would; Save() then returns false.
void FailBeforeRename(bool on);
// From now on the process kills itself (SIGKILL) right after the `n`-th file written whole, as a kill from
// outside at that moment would; 0 turns it off. The kill test steps through every save this way.
void KillAfterSave(int n);
// The process kills itself in the middle of the `n`-th save: its new file whole on disk beside the old
// one and the previous save kept, the old one not yet replaced. 0 turns it off.
void KillInSave(int n);
// Each save that reaches the disk is also copied to `folder` as save-NNNNNN.json (from 000001); empty
// turns it off. The kill test learns from it what an undisturbed run stores, save by save.
void TraceSaves(const std::string& folder);
} // namespace engine::Prefs::testing
