#include "platform/services/Browser.h"

#include "platform/engine/Log.h"

namespace services {

bool Browser::IsHttps(const std::string& url) {
    // No spaces, quotes or control characters: the address goes to another program as one argument.
    if (url.rfind("https://", 0) != 0 || url.size() <= 8) return false;
    for (unsigned char c : url)
        if (c <= ' ' || c == '"' || c == '\'' || c == '`' || c == '\\' || c == 0x7f) return false;
    return true;
}

bool Browser::Open(const std::string& url) {
    if (!IsHttps(url)) {
        engine::Log::Write("browser: refused to open '" + url + "': only https addresses are opened");
        return false;
    }
    nlohmann::ordered_json params;
    params["url"] = url;
    log_.Record(kService, "open_url", std::move(params));
    if (opener_) opener_(url);
    return true;
}

} // namespace services
