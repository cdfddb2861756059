// A game run by a test stops within a bound of game time of its own: a stuck game (an advert that never
// closes, a level the bot cannot end) ends in seconds of real time, and the test fails with the game's
// state at that moment instead of hanging until ctest gives up.
#pragma once

#include <gtest/gtest.h>

#include <istream>
#include <ostream>

#include "app/Dump.h"
#include "app/HeadlessRunner.h"
#include "platform/engine/World.h"

namespace testsupport {

// Game time; a headless second takes a few milliseconds, so the bound is reached in seconds.
constexpr double kGameSecondsBound = 1200;

// RunHeadless in a world of its own, with --max-seconds set to the bound unless the test chose a bound.
inline int RunBounded(app::HeadlessOptions options, const app::SceneStarter& start, std::istream& in,
                      std::ostream& out, std::ostream& err) {
    if (!options.maxSeconds) options.maxSeconds = kGameSecondsBound;
    engine::World world(app::GameWorldDef());
    int status = app::RunHeadless(world, options, start, in, out, err);
    if (status == 3)
        ADD_FAILURE() << "the game was still going after " << *options.maxSeconds
                      << " s of game time; its state then: " << app::TakeDumpLine();
    return status;
}

} // namespace testsupport
