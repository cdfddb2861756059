// Why a level goes wrong, named from where the hero can get to: the floor no reachable power beats, a lock
// whose count never comes, a pickup that only lowers the number, a boss beyond all the level can add up.
#pragma once

#include <string>
#include <vector>

#include "content/levels/LevelFile.h"
#include "content/levels/LevelSolver.h"

namespace content {

// "+5", "×2", "+30%": an upgrade as the hero's number takes it.
std::string UpgradeText(const LevelCell& cell);

class LevelCauses {
  public:
    LevelCauses(const LevelLayout& layout, const SolverReach& reach);
    // Locks on a tower the hero reaches whose count of floors gone never comes: always a mistake.
    std::vector<std::string> Locks() const;
    // For a level no order wins: what stops it, where that can be named.
    std::vector<std::string> Unwinnable() const;

  private:
    std::string UnbeatenFloor(bool bossSaid) const;
    std::string StrongBoss() const;
    std::vector<std::string> Traps() const;

    const LevelLayout& layout_;
    const SolverReach& reach_;
};

} // namespace content
