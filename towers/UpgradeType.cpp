/*
 * Gives each upgrade kind its fixed label, and an empty string for a value outside the
 * enumerators.
 */
#include "towers/UpgradeType.h"

const char* UpgradeTypeName(UpgradeType type) {
    switch (type) {
    case UpgradeType::Null:
        return "Null";
    case UpgradeType::Add:
        return "Add";
    case UpgradeType::Multiple:
        return "Multiple";
    case UpgradeType::Percent:
        return "Percent";
    }
    return "";
}
