// The level-list variants a player can be assigned to.
#pragma once

enum class ABVarient { Test4_Control = 0, Test4_A = 1 };
