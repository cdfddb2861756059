// In the browser a page cannot wait for the network: web addresses go through RemoteDownload, which
// fetches beside the game. Files are the page's own (the data folder in memory).
#include "platform/services/RemoteDocument.h"

#include "platform/engine/Untrusted.h"

namespace services {

bool FetchRemoteDocument(const std::string& source, double, std::string* text, std::string* error) {
    if (source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0) {
        *error = source + ": the browser fetches web addresses only beside the game";
        return false;
    }
    std::string path = source.rfind("file://", 0) == 0 ? source.substr(7) : source;
    std::string problem;
    if (engine::ReadFileAtMost(path, static_cast<size_t>(kRemoteDocumentMaxBytes), *text, problem))
        return true;
    *error = path + ": " + problem;
    return false;
}

} // namespace services
