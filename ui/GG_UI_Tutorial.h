// The tutorial hand panel; its content comes later.
#pragma once

#include "platform/engine/Component.h"

class GG_UI_Tutorial : public engine::Component {};
