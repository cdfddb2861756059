// The kinds of upgrade a pickup applies to a figure's power: the one numbering every record, level
// cell and design uses.
#pragma once

#include <cstdint>
#include <string_view>

enum class UpgradeType : int32_t {
    Null = 0,
    Add = 1,
    Multiple = 2,
    Percent = 3,
};

// The kind's own name ("Null", "Add", "Multiple", "Percent"), used as the editor label of records.
const char* UpgradeTypeName(UpgradeType type);

// A power after an upgrade of `type` with operand `value`: add it, multiply by it, or add that percentage.
// Null leaves the power alone.
float ApplyUpgrade(UpgradeType type, float value, float power);

// The kind's sign in a level cell, as in Upgrade=x=2: "+", "x" or "%"; "" for Null.
const char* UpgradeTypeSign(UpgradeType type);
// Back from a sign; false (and `type` untouched) for any other text.
bool UpgradeTypeFromSign(std::string_view sign, UpgradeType& type);
