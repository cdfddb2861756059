// Marks the shop's scene object; it has no behaviour of its own.
#pragma once

#include "platform/engine/Component.h"

class TowerShopSystem : public engine::Component {};
