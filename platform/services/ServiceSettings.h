// How the stand-in services behave: latency, fill, failures, revenue, connectivity, consent region and the
// identifiers a real SDK would need. Read from services.json in the data folder when it is there, then
// overridden by KEY=VALUE strings (the --service flag). Every key lives in one table in the source file;
// a new service adds its keys there and a field here.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace services {

struct ServiceSettings {
    // Every field at the default its table row gives.
    ServiceSettings();

    double adsInitSeconds;
    double adsLoadSeconds;
    double adsFill;
    int adsLoadError;
    double adsDisplayFail;
    int adsDisplayError;
    double adsCloseSeconds;
    double adsRevenue;
    std::string adsNetwork;
    std::string adsCountry;
    int adsIdleSeconds;
    std::string adsSdkKey;
    std::string adsBannerUnit;
    std::string adsInterstitialUnit;
    std::string adsRewardedUnit;
    std::string adsIdleUnit;
    bool networkOnline;
    std::string consentRegion;
    double socialInitSeconds;
    std::string shopSocialUrl;
    std::string storePageUrl;
    std::string remoteDependencies;
    std::string remoteFetch;
    double remoteFetchSeconds;
    std::string remoteValues;
    std::string remoteUrl;
    std::string appVersion;
};

// One documented setting.
struct SettingInfo {
    std::string_view key;
    std::string_view type;
    std::string_view defaultText;
    std::string_view meaning;
};
// In table order.
std::vector<SettingInfo> ServiceSettingTable();

// Applies one "KEY=VALUE". On failure *error is one line naming it, e.g.
// "--service ads.fill=2: must be a number from 0 to 1" (the value of a secret key is not repeated).
bool ParseServiceOverride(const std::string& text, ServiceSettings& settings, std::string* error);

// Applies the members of the JSON object in `path`; a missing file changes nothing. On failure *error is
// "PATH: what is wrong".
bool LoadServiceSettingsFile(const std::string& path, ServiceSettings& settings, std::string* error);

// services.json of `dataDir` (when present), then every override in order, over the defaults.
bool LoadServiceSettings(const std::string& dataDir, const std::vector<std::string>& overrides,
                         ServiceSettings* settings, std::string* error);

} // namespace services
