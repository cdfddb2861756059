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
} // namespace engine::Application
