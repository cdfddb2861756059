// Facts about the running application and the device it runs on.
#pragma once

#include <functional>
#include <string>

namespace engine::Application {
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

std::string version();
bool isDevelopmentBuild();
void SetDevelopmentBuild(bool on);
NetworkReachability internetReachability();
void SetInternetReachability(NetworkReachability reachability);
int targetFrameRate();
void SetTargetFrameRate(int fps);
// Logs the link and hands it to the browser opener, when the runner has set one (a headless run has none).
void OpenURL(const std::string& url);
void SetURLOpener(std::function<void(const std::string& url)> opener);
// Asks the runner to save and end the run after this frame (the back key with no panel open).
void Quit();
// Whether a quit was asked for since the last call; a browser that cannot leave the page asks again later.
bool TakeQuitRequest();
// Asks the runner to write a problem report (the run's replay and what happened) after this frame.
void ReportProblem();
bool TakeReportRequest();
} // namespace engine::Application
