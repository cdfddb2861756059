/*
 * Runs the exit and enter hooks around a change of state and forwards the engine's callbacks to
 * the current one. The run flags start false, so nothing ticks until they are set.
 */
#include "core/StatedBehaviour.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

void StatedBehaviour::SetState(std::shared_ptr<State> state) {
    // Held locally: a state that switches state from its own hooks must live until its hook returns.
    if (std::shared_ptr<State> old = currentState) old->OnStateExit();
    // Assigned before the enter hook, so a state that switches again while entering is itself
    // exited properly.
    currentState = state;
    if (state) state->OnStateEnter();
}

// Only runs the hooks: the caller must store the new state in its field.
void StatedBehaviour::SetState(std::shared_ptr<State> fieldState, std::shared_ptr<State> state) {
    if (fieldState) fieldState->OnStateExit();
    if (state) state->OnStateEnter();
}

void StatedBehaviour::OnStart() {
    objName = gameObject()->name();
}

void StatedBehaviour::OnPhysicsStep() {
    if (!runFixedUpdate) return;
    if (std::shared_ptr<State> state = currentState) state->TickFixed();
}

void StatedBehaviour::OnFrame() {
    if (!runUpdate) return;
    if (std::shared_ptr<State> state = currentState) state->Tick();
}

void StatedBehaviour::OnAfterFrame() {
    if (!runLateUpdate) return;
    if (std::shared_ptr<State> state = currentState) state->TickLate();
}

void StatedBehaviour::CancelAllUpdates() {
    runFixedUpdate = false;
    runUpdate = false;
    runLateUpdate = false;
}
