// The showcase scene: footage of the game rather than play. A level where the hero faces the boss, a
// princess by the boss, a showcase camera with its poses, and a button that starts the sequence.
#pragma once

#include <string>
#include <vector>

namespace content {

inline constexpr char kShowcaseScene[] = "showcase";

// The scenes `play --scene NAME` can start in, for its usage line and its check.
const std::vector<std::string>& NamedScenes();
bool IsNamedScene(const std::string& name);
// The names joined with ", ".
std::string NamedSceneList();

void BuildShowcaseScene();

} // namespace content
