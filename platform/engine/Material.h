// A material is shared by every renderer that uses it, until a renderer asks for its own copies.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Color.h"

namespace engine {

struct Material {
    std::string name;
    Color color = Color::White();
};

using MaterialRef = std::shared_ptr<Material>;

inline MaterialRef MakeMaterial(std::string name, Color color) {
    return std::make_shared<Material>(Material{std::move(name), color});
}

} // namespace engine
