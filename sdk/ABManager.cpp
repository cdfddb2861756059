/*
 * Draws a weighted variant for a named test and stores its name, so later requests look it up
 * instead of drawing again. A draw happens only when the test's key is missing from storage.
 * LoadABGroups reads and checks the tests from a file; its checks bound the ticket list that the
 * draw builds and rule out empty names.
 */
#include "sdk/ABManager.h"

#include "core/TextFile.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"
#include "sdk/KeptInstance.h"

namespace Corvane {

std::vector<ABGroup>& ABManager::ShippedGroups() {
    struct Shipped {
        std::vector<ABGroup> groups;
    };
    return engine::World::Current().Local<Shipped>().groups;
}

void ABManager::OnCreate() {
    BecomeKeptInstance(_instance, this);
}

// The result points into abGroups, so it must not be kept across a change of that list.
const ABVariant* ABManager::GetCurrentABVariant(const std::string& abTestName) {
    ABGroup* group = nullptr;
    // With two tests of the same name, the first one wins.
    for (ABGroup& candidate : abGroups)
        if (candidate.ABGroupName == abTestName) {
            group = &candidate;
            break;
        }
    if (!group) return nullptr;
    const std::string key = kStoragePrefix + group->ABGroupName;
    if (engine::Prefs::HasKey(key)) {
        std::string stored = engine::Prefs::GetString(key);
        for (const ABVariant& variant : group->abVariants)
            if (variant.variantName == stored) return &variant;
        // The key exists, so there is no new draw: a player whose variant was removed gets none
        // and is not moved to another.
        return nullptr;
    }
    // Each variant's index goes in once per unit of weight: weights 1 and 3 give 0, 1, 1, 1, so
    // the second variant holds three tickets of four.
    std::vector<int> tickets;
    for (int index = 0; index < static_cast<int>(group->abVariants.size()); ++index)
        for (int i = 0; i < group->abVariants[index].variantProbability; ++i)
            tickets.push_back(index);
    if (tickets.empty()) {
        engine::Log::Write("A/B test " + abTestName + ": no variant has a weight; nothing assigned");
        return nullptr;
    }
    Shuffle(tickets);
    const ABVariant& chosen =
        group->abVariants[tickets[engine::Random::Range(0, static_cast<int>(tickets.size()))]];
    // Written with the game's next save, like every other key.
    engine::Prefs::SetString(key, chosen.variantName);
    return &chosen;
}

namespace {

bool CheckGroups(const std::vector<ABGroup>& groups, std::string* whatIsWrong) {
    for (const ABGroup& group : groups) {
        if (group.ABGroupName.empty()) {
            *whatIsWrong = "a test without an ABGroupName";
            return false;
        }
        // Summed for each test on its own; a total of exactly kMaxTickets still passes.
        long total = 0;
        for (const ABVariant& variant : group.abVariants) {
            if (variant.variantProbability < 0 || variant.variantName.empty()) {
                *whatIsWrong = group.ABGroupName + ": every variant needs a name and a weight of 0 or more";
                return false;
            }
            total += variant.variantProbability;
        }
        if (total > ABManager::kMaxTickets) {
            *whatIsWrong = group.ABGroupName + ": weights add up to " + std::to_string(total) +
                           ", more than " + std::to_string(ABManager::kMaxTickets);
            return false;
        }
    }
    return true;
}

struct ABTestsFile {
    std::vector<ABGroup> abGroups;
    template <class V> void Members(V& v) { v("abGroups", abGroups); }
};

} // namespace

bool LoadABGroups(const std::string& path, std::vector<ABGroup>* groups, std::string* error) {
    std::string text, reason;
    if (!core::ReadTextFile(path, text, reason)) {
        *error = path + ": " + reason;
        return false;
    }
    nlohmann::ordered_json root;
    std::string whatIsWrong;
    ABTestsFile file;
    // Success is told by whatIsWrong alone: a failing step leaves its text there, and only tests
    // that pass the checks clear it. Later conditions run only when the earlier ones held, so root
    // is known to be an object before it is indexed.
    if (!engine::Json::Parse(text, &root, &whatIsWrong))
        whatIsWrong = "not JSON: " + whatIsWrong;
    else if (!root.is_object() || !root.contains("abGroups") ||
             !engine::Json::detail::FromValue(root["abGroups"], file.abGroups))
        whatIsWrong = "expected {\"abGroups\": [tests with ABGroupName and abVariants]}";
    else if (CheckGroups(file.abGroups, &whatIsWrong))
        whatIsWrong.clear();
    // On failure *groups is left as it was.
    if (!whatIsWrong.empty()) {
        *error = path + ": " + whatIsWrong;
        return false;
    }
    *groups = std::move(file.abGroups);
    return true;
}

} // namespace Corvane
