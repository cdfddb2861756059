// The kinds of upgrade a pickup applies to a figure's power.
#pragma once

#include <cstdint>

enum class UpgradeType : int32_t {
    Null = 0,
    Add = 1,
    Multiple = 2,
    Percent = 3,
};

// The kind's own name ("Null", "Add", "Multiple", "Percent"), used as the editor label of records.
const char* UpgradeTypeName(UpgradeType type);
