/*
 * Maps upgrade kinds to names and signs through one table, and computes the power after an
 * upgrade. A new kind needs a row in the table and a case in ApplyUpgrade.
 */
#include "core/UpgradeType.h"

namespace {

struct UpgradeText {
    UpgradeType type;
    const char* name;
    const char* sign;
};

constexpr UpgradeText kTexts[] = {
    {UpgradeType::Null, "Null", ""},
    {UpgradeType::Add, "Add", "+"},
    {UpgradeType::Multiple, "Multiple", "x"},
    {UpgradeType::Percent, "Percent", "%"},
};

const UpgradeText* Find(UpgradeType type) {
    for (const UpgradeText& text : kTexts)
        if (text.type == type) return &text;
    // Reached for a number outside the enum; the callers then return "".
    return nullptr;
}

} // namespace

const char* UpgradeTypeName(UpgradeType type) {
    const UpgradeText* text = Find(type);
    return text ? text->name : "";
}

float ApplyUpgrade(UpgradeType type, float value, float power) {
    switch (type) {
    case UpgradeType::Add:
        return value + power;
    case UpgradeType::Multiple:
        return value * power;
    case UpgradeType::Percent:
        // Value 50 on power 10 gives 50 * 10 / 100 + 10 = 15.
        return value * power / 100 + power;
    case UpgradeType::Null:
        break;
    }
    return power;
}

const char* UpgradeTypeSign(UpgradeType type) {
    const UpgradeText* text = Find(type);
    return text ? text->sign : "";
}

bool UpgradeTypeFromSign(std::string_view sign, UpgradeType& type) {
    for (const UpgradeText& text : kTexts) {
        // Null's sign is "", so without this test an empty text would be accepted as Null.
        if (text.type != UpgradeType::Null && sign == text.sign) {
            type = text.type;
            return true;
        }
    }
    return false;
}
