// The floor-retiring rule shared by the figure's states.
#pragma once

class Character;

class CharacterStateRules {
  public:
    CharacterStateRules() = delete;

    // Takes the floor of the last won fight out of its tower once the hero has left it.
    static void KillTowerControl(Character* control);
    // One step of progress for the locks and the level manager.
    static void AddTowerControl(Character* control);
};
