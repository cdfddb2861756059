// A material is shared by every renderer that uses it, until a renderer asks for its own copies.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/engine/Color.h"

namespace engine {

struct Material {
    std::string name;
    Color color = Color::White();
    // Further colours by name, as a sky's "Horizon" and "Ground"; a plain material has none.
    std::map<std::string, Color> colors;

    Color ColorOr(const std::string& property, Color fallback) const {
        auto found = colors.find(property);
        return found == colors.end() ? fallback : found->second;
    }
};

using MaterialRef = std::shared_ptr<Material>;

inline MaterialRef MakeMaterial(std::string name, Color color) {
    return std::make_shared<Material>(Material{std::move(name), color, {}});
}

} // namespace engine
