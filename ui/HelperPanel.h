// The hint offer panel; its content comes later.
#pragma once

#include "platform/engine/Component.h"

class HelperPanel : public engine::Component {};
