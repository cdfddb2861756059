/*
 * Gives states their access to the scene by forwarding to the engine's own functions, so that a
 * state need not call them directly.
 */
#include "core/State.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

State::State(engine::GameObject* attachedObj) : attachedObj(attachedObj) {}

engine::Transform* State::transform() const {
    // The reference is weak, so callers must expect null once the object is destroyed.
    return attachedObj ? attachedObj->transform() : nullptr;
}

engine::GameObject* State::Instantiate(const engine::Template& o, engine::Vec3 pos, engine::Quat rot,
                                       engine::Transform* parent) {
    return engine::Instantiate(o, pos, rot, parent);
}

engine::GameObject* State::Instantiate(const engine::Template& o) {
    return engine::Instantiate(o);
}

void State::Destroy(engine::GameObject* o, float desTime) {
    engine::Destroy(o, desTime);
}

void State::LoadScene(int sceneBuildIndex) {
    engine::SceneManager::LoadScene(sceneBuildIndex);
}

void State::LoadScene(const std::string& sceneName) {
    engine::SceneManager::LoadScene(sceneName);
}

void State::RestartScene() {
    // Reloads the active scene by its build index; with no active scene nothing happens.
    if (engine::Scene* active = engine::SceneManager::GetActiveScene())
        engine::SceneManager::LoadScene(active->buildIndex());
}
