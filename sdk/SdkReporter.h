// The SDK report: once per installed application version, every entry of the shipped "SdkReport-Android"
// resource goes to game analytics as a design event.
#pragma once

#include <string>

#include "platform/engine/Json.h"

namespace Corvane {

class SdkReporter {
  public:
    static constexpr const char* kResource = "SdkReport-Android";
    static constexpr const char* kSentKey = "GASDKDetailsEntry";

    SdkReporter() = delete;

    // The folder the resources are read from (the game's data folder); set once a world starts.
    static std::string& resourceFolder();

    // Sends the report unless this version's was sent already; stores the version once every entry went.
    static void ReportSdksToGA();

    template <class T> struct Wrapper {
        T sdkDetails{};
        template <class V> void Members(V& v) { v("sdkDetails", sdkDetails); }
    };

    // The `sdkDetails` of a wrapper record; false when the text is no such record.
    template <class T> static bool FromJson(const std::string& json, T* sdkDetails) {
        nlohmann::ordered_json root;
        std::string ignored;
        if (!engine::Json::Parse(json, &root, &ignored) || !root.is_object() || !root.contains("sdkDetails"))
            return false;
        return engine::Json::detail::FromValue(root["sdkDetails"], *sdkDetails);
    }
    // The value wrapped in the record, as indented JSON.
    template <class T> static std::string ToJson(const T& value) {
        Wrapper<T> wrapper{value};
        return engine::Json::detail::ToValue(wrapper).dump(4);
    }
};

} // namespace Corvane
