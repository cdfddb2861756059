// Stores the saved record as one JSON text under the key "data".
#pragma once

#include <string>

struct GameData;

class SaveManager {
  public:
    SaveManager() = delete;

    // Writes the record and has the storage written to disk at once.
    static void Save(GameData& gamedata);
    // Writes the record into the storage only: the caller saves the storage once, with what else changed
    // together with the record, so a crash keeps all of it or none.
    static void Write(GameData& gamedata);
    // Overwrites the fields found in the stored text; with nothing stored, stores the record as it is.
    // A member of the wrong kind or out of range is read as the nearest sound value (the value in memory
    // when there is none); one log line names them and the stored text is kept as "data.unreadable".
    static void Load(GameData& gameData);
    // Why `text` is not a sound saved record (not an object, a member the record does not have or of the
    // wrong kind, a counter out of range); empty when it is one.
    static std::string Unsound(const std::string& text);
    // Reads `text` into `gameData` as Load does (each member taken at its nearest sound value, the rest
    // left as they are), without the storage; false when it is not a JSON object.
    static bool Read(const std::string& text, GameData& gameData);
};
