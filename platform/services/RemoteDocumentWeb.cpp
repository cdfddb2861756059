// In the browser a page cannot wait for the network: web addresses go through RemoteDownload, which
// fetches beside the game. Files are the page's own (the data folder in memory).
#include "platform/services/RemoteDocument.h"

#include <fstream>
#include <sstream>

namespace services {

bool FetchRemoteDocument(const std::string& source, double, std::string* text, std::string* error) {
    if (source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0) {
        *error = source + ": the browser fetches web addresses only beside the game";
        return false;
    }
    std::string path = source.rfind("file://", 0) == 0 ? source.substr(7) : source;
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        *error = path + ": cannot be read";
        return false;
    }
    std::ostringstream contents;
    contents << file.rdbuf();
    if (contents.str().size() > static_cast<size_t>(kRemoteDocumentMaxBytes)) {
        *error = path + ": larger than " + std::to_string(kRemoteDocumentMaxBytes) + " bytes";
        return false;
    }
    *text = contents.str();
    return true;
}

} // namespace services
