// Reads the text of a remote document: a file path (or file:// address) from the disk, an http:// or
// https:// address over the network with a timeout. Blocking: the app platform runs it off the main thread
// (RemoteDownload); in the browser, which cannot wait, only files.
#pragma once

#include <string>

namespace services {

// Documents larger than this are refused: remote values are a handful of keys.
constexpr long kRemoteDocumentMaxBytes = 1 << 20;

// On failure returns false with one line in *error naming the source and what went wrong.
bool FetchRemoteDocument(const std::string& source, double timeoutSeconds, std::string* text,
                         std::string* error);

} // namespace services
