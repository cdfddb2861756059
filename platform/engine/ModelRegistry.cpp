/*
 * Keeps a table of builders by name for each world.
 */
#include "platform/engine/ModelRegistry.h"

#include "platform/engine/World.h"

namespace engine {

ModelRegistry& ModelRegistry::Shared() {
    return World::Current().Local<ModelRegistry>();
}

void ModelRegistry::Register(const std::string& name, ModelBuilder builder) {
    builders_[name] = std::move(builder);
}

const ModelBuilder* ModelRegistry::Find(const std::string& name) const {
    auto it = builders_.find(name);
    // Points into the map: it survives other registrations, while registering this name again
    // changes the builder behind it.
    return it == builders_.end() ? nullptr : &it->second;
}

} // namespace engine
