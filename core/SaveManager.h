// Stores the saved record as one JSON text under the key "data".
#pragma once

struct GameData;

class SaveManager {
  public:
    SaveManager() = delete;

    // Writes the record and has the storage written to disk at once.
    static void Save(GameData& gamedata);
    // Overwrites the fields found in the stored text; with nothing stored, stores the record as it is.
    static void Load(GameData& gameData);
};
