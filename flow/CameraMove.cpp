/*
 * Supplies an empty entry hook, so entering this state does nothing.
 */
#include "flow/CameraMove.h"

void CameraMove::OnStateEnter() {}
