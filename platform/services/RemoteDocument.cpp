#include "platform/services/RemoteDocument.h"
#include "platform/services/RemoteDownload.h"

#include <fstream>
#include <sstream>

namespace services {
namespace {

bool IsWebAddress(const std::string& source) {
    return source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0;
}

bool ReadFile(const std::string& path, std::string* text, std::string* error) {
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

} // namespace

bool FetchRemoteDocument(const std::string& source, double timeoutSeconds, std::string* text,
                         std::string* error) {
    if (IsWebAddress(source)) return DownloadNow(source, timeoutSeconds, text, error);
    std::string path = source.rfind("file://", 0) == 0 ? source.substr(7) : source;
    return ReadFile(path, text, error);
}

} // namespace services
