/*
 * Keeps the application's settings and requests in a State that belongs to the current world, so
 * every getter and setter acts on whichever world is current at the call. Quit and ReportProblem
 * only raise a flag; the matching Take functions hand it over and clear it, which leaves the
 * moment of acting to the caller.
 */
#include "platform/engine/Application.h"

#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

#ifndef FLOORFALL_VERSION
#define FLOORFALL_VERSION "0.0.0"
#endif

namespace engine::Application {
namespace {

struct State {
    // Only a run asked for as one (--dev, ?dev=1 in the browser) is a development build.
    bool developmentBuild = false;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    int targetFrameRate = -1; // none asked for: the platform's own rate
    std::function<void(const std::string&)> urlOpener;
    bool quitRequested = false;
    bool reportRequested = false;
};

State& Shared() {
    return World::Current().Local<State>();
}

} // namespace

std::string version() {
    return FLOORFALL_VERSION;
}

bool isDevelopmentBuild() {
    return Shared().developmentBuild;
}

void SetDevelopmentBuild(bool on) {
    Shared().developmentBuild = on;
}

NetworkReachability internetReachability() {
    return Shared().reachability;
}

void SetInternetReachability(NetworkReachability reachability) {
    Shared().reachability = reachability;
}

int targetFrameRate() {
    return Shared().targetFrameRate;
}

void SetTargetFrameRate(int fps) {
    Shared().targetFrameRate = fps;
}

void OpenURL(const std::string& url) {
    Log::Write("OpenURL " + url);
    // The link is logged either way; the test is needed because calling an empty std::function
    // throws.
    if (Shared().urlOpener) Shared().urlOpener(url);
}

void SetURLOpener(std::function<void(const std::string& url)> opener) {
    Shared().urlOpener = std::move(opener);
}

void Quit() {
    Log::Write("Application.Quit");
    Shared().quitRequested = true;
}

bool TakeQuitRequest() {
    // Reads and clears in one step: two Quit calls before a take give true once, then false until
    // the next Quit.
    return std::exchange(Shared().quitRequested, false);
}

void ReportProblem() {
    Shared().reportRequested = true;
}

bool TakeReportRequest() {
    return std::exchange(Shared().reportRequested, false);
}

} // namespace engine::Application
