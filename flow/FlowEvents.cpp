/*
 * Holds the single definition of the event that FlowEvents.h declares extern.
 */
#include "flow/FlowEvents.h"

namespace EventManager {

Event<GameManager*> SetVariable;

} // namespace EventManager
