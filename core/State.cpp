/*
 * Gives states weak access to their owner's object and to scene loading. transform() is null once
 * that object is gone, and restarting without an active scene does nothing.
 */
#include "core/State.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

State::State(engine::GameObject* attachedObj) : attachedObj(attachedObj) {}

engine::Transform* State::transform() const {
    return attachedObj ? attachedObj->transform() : nullptr;
}

void State::LoadScene(const std::string& sceneName) {
    engine::SceneManager::LoadScene(sceneName);
}

void State::RestartScene() {
    if (engine::Scene* active = engine::SceneManager::GetActiveScene())
        engine::SceneManager::LoadScene(active->buildIndex());
}
