// Models made of parts: content registers a builder under a name, a MeshRenderer names the model, and the
// renderer asks the builder for the parts every frame, so a model can turn, pulse or follow its animator.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Math.h"
#include "platform/engine/ModelPart.h"

namespace engine {

class Animator;

// What a builder may vary its parts by.
struct ModelInput {
    Vec3 size = Vec3::One(); // the renderer's size
    Color color;             // its first material's colour
    float time = 0;          // the engine clock
    // The renderer's place in scene order, so a crowd of one model varies alike in every run.
    uint32_t seed = 0;
    const Animator* animator = nullptr; // on the renderer's object, if any
};

using ModelBuilder = std::function<void(const ModelInput& input, std::vector<ModelPart>& parts)>;

class ModelRegistry {
  public:
    // The models of the current world; registering a name again replaces its builder.
    static ModelRegistry& Shared();

    void Register(const std::string& name, ModelBuilder builder);
    // None when the name was never registered.
    const ModelBuilder* Find(const std::string& name) const;

  private:
    std::unordered_map<std::string, ModelBuilder> builders_;
};

} // namespace engine
