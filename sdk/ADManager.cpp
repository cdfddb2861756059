#include "sdk/ADManager.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace Vessly {

void ADManager::OnCreate() {
    if (!_instance) {
        _instance = this;
        engine::DontDestroyOnLoad(gameObject());
        // The delay remote configuration last activated, carried over from an earlier launch.
        InterstitialDelay = engine::Prefs::GetInt("int_ad_delay", 25);
    } else if (_instance.get() != this) {
        engine::Destroy(gameObject());
    }
}

void ADManager::BeginGamePlayTimer() {
    _startTime = static_cast<float>(engine::Time::time());
}

void ADManager::PauseGamePlayTimer() {
    _gameplayDuration += static_cast<float>(engine::Time::time()) - _startTime;
}

ADManager* ADManager::OnInterstitialDismissed(std::function<void(std::string)> callback) {
    OnInterstitialDismissedDelegate = std::move(callback);
    return this;
}

ADManager* ADManager::OnInterstitialFailedToDisplay(std::function<void(std::string, int)> callback) {
    OnInterstitialFailedToDisplayDelegate = std::move(callback);
    return this;
}

} // namespace Vessly
