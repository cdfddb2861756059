// Facts about the running application and the device it runs on.
#pragma once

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
// Logs the link; there is no browser to hand it to in a headless run.
void OpenURL(const std::string& url);
} // namespace engine::Application
