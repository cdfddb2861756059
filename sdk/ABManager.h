// A/B tests: assigns the player, once and for good, to one weighted variant of each named test, and keeps
// the choice in storage under "AssignedGroup_" and the test's name. The tests are data (data/ab_tests.json).
#pragma once

#include <string>
#include <vector>

#include "core/VesslyFunction.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Corvane {

struct ABVariant {
    std::string variantName;    // what is stored
    int variantProbability = 0; // weight; 0 is never chosen
    std::string variantValue;   // free, for the caller

    template <class V> void Members(V& v) {
        v("variantName", variantName);
        v("variantProbability", variantProbability);
        v("variantValue", variantValue);
    }
};

struct ABGroup {
    std::string ABGroupName; // also the storage key's end
    std::vector<ABVariant> abVariants;

    template <class V> void Members(V& v) {
        v("ABGroupName", ABGroupName);
        v("abVariants", abVariants);
    }
};

class ABManager : public engine::Component {
  public:
    static constexpr const char* kStoragePrefix = "AssignedGroup_";
    // Weights of one test add up to at most this, so the ticket list stays small.
    static constexpr int kMaxTickets = 10000;

    // The live manager, or none.
    static ABManager* Instance() { return _instance.get(); }

    std::vector<ABGroup> abGroups;

    // The tests the game ships (data/ab_tests.json), read at start; a new manager takes them.
    static std::vector<ABGroup>& ShippedGroups();

    void OnCreate() override;

    // The player's variant of the test, drawn and stored on the first request. None for an unknown test,
    // a stored name no variant has any more, or a test with no weight to draw from (logged).
    const ABVariant* GetCurrentABVariant(const std::string& abTestName);

    template <class T> static void Shuffle(std::vector<T>& list) { Vessly::VesslyFunction::Shuffle(list); }

  private:
    static inline engine::Ref<ABManager> _instance;
};

// Reads the tests from a JSON file {"abGroups": [...]}. On bad input returns false with one line in *error
// naming the file and what is wrong.
bool LoadABGroups(const std::string& path, std::vector<ABGroup>* groups, std::string* error);

} // namespace Corvane
