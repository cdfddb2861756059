/*
 * Defines the one event that carries spent objects to PoolSystem.
 */
#include "core/PoolEvent.h"

Event<engine::GameObject*> PoolEvent::RevertPool;
