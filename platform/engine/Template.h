// A template ("prefab"): a builder that fills a fresh root object with components and children. Light on
// purpose: data that holds templates includes this, not the scene and object headers.
#pragma once

#include <functional>
#include <string>

namespace engine {

class GameObject;

struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
};

} // namespace engine
