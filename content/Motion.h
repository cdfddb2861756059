// The animator's triggers played as short procedural motions of a figure. There are no clips: the pose
// is a curve, picked by the last trigger's name, of the seconds since it came.
#pragma once

#include <map>
#include <string>

namespace content {

struct Pose {
    float lift = 0;      // feet above the ground, in body heights
    float lean = 0;      // degrees forward about the feet
    float sway = 0;      // degrees sideways about the feet
    float spin = 0;      // degrees about the vertical
    float squash = 1;    // height factor (breathing, landing)
    float armsUp = 0;    // 0 hanging, 1 raised overhead
    float armsSwing = 0; // degrees forward
    float armsApart = 0; // one arm up, the other down: -1 .. 1 (dancing)
};

// `phase` staggers the idle breathing so a crowd does not move as one.
using PoseCurve = Pose (*)(float stateTime, float phase);

// By trigger name: "Push", "Idle", "VictoryLoop", "Dance", "Victory", "Creative".
const std::map<std::string, PoseCurve>& PoseCurves();

// The curve of `trigger`; any other trigger idles.
Pose PoseFor(const std::string& trigger, float stateTime, float phase = 0);

} // namespace content
