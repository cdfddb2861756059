// One of our own adverts: plain data the renderer draws (a full-screen card or a banner strip) with a
// title, a caption and its colours. Read from data/ads/*.json.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Color.h"

namespace services {

enum class CreativeFormat { FullScreen, Banner };

struct AdCreative {
    std::string name; // the file name without .json
    CreativeFormat format = CreativeFormat::FullScreen;
    std::string title;
    std::string caption;
    engine::Color background;
    engine::Color text;
    engine::Color accent;
    std::string look; // the tower look it promotes; empty for none
};

// Every *.json file of `folder`, in file-name order; a missing folder gives none. A bad file: returns
// false with "FILE: what is wrong".
bool LoadAdCreatives(const std::string& folder, std::vector<AdCreative>* out, std::string* error);

// One creative from a file's text; false with what is wrong in *whatIsWrong (without the file name).
bool ParseAdCreative(const std::string& text, AdCreative* out, std::string* whatIsWrong);

} // namespace services
