// Where an installed game keeps what it reads: PREFIX/share/floorfall beside PREFIX/bin/floorfall.
#pragma once

#include <string>

namespace engine {

// PREFIX/share/floorfall when this executable runs from anywhere but the build folder it was built in;
// empty in that build folder (its files are the build's and the source tree's) and where the executable
// cannot be found (the browser).
std::string InstalledShareFolder();

} // namespace engine
