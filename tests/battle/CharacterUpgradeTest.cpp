/*
 * Checks what happens when a character takes a power pickup: the new number and its limits, the
 * label that counts up to it, the cheer, the outfit piece and the effect, plus how a waiting
 * pickup finds its slot and shows its kind. Most tests build a hero with Hero and a pickup with
 * Pickup, call Upgrade directly and read the number at once, then step the engine for whatever
 * takes time. The fixture shares two things between its helpers and the tests: the count of
 * announced upgrades and the outfit manager of the hero built last. Hero therefore has to run
 * before PieceShown or any use of that manager.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "battle/Character.h"
#include "battle/CharacterUpgrade.h"
#include "battle/CharacterUpgradeManager.h"
#include "battle/Slot.h"
#include "core/EventManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Engine;

class Upgrades : public ::testing::Test {
  protected:
    // Declared before world_, so it is constructed first and destroyed after the world.
    Connections kept_; // the test's own subscriptions
    testsupport::TestWorld world_;
    void SetUp() override {
        kept_ += EventManager::UpgradeManagerComplate.Connect(&opened, [this] { ++opened; });
    }

    // The hero with a power label, an animator and one outfit piece per kind.
    Character* Hero(int healt) {
        engine::GameObject* object = engine::CreateObject("Hero");
        // Away from the pickup's {1, 2, 0}, so a test can tell whether the effect appears at the
        // pickup or at the hero.
        object->transform()->SetPosition({3, 0, 0});
        object->AddComponent<engine::Animator>();
        Character* hero = object->AddComponent<Character>();
        hero->healt = healt;
        hero->animator = object->GetComponent<engine::Animator>();
        hero->healtText = engine::CreateObject("Label", object->transform())->AddComponent<engine::Text>();
        // Overwritten by each call, so with several heroes PieceShown looks at the newest one
        // only.
        dresser = object->AddComponent<CharacterUpgradeManager>();
        dresser->character = hero;
        for (UpgradeType type : {UpgradeType::Add, UpgradeType::Multiple, UpgradeType::Percent}) {
            engine::GameObject* piece = engine::CreateObject(UpgradeTypeName(type), object->transform());
            // Pieces start hidden; one that is shown later must have been switched on by an
            // upgrade.
            piece->SetActive(false);
            dresser->upgradeObjectDatas.push_back({"", type, {piece}});
        }
        return hero;
    }

    CharacterUpgrade* Pickup(UpgradeType type, float value) {
        engine::GameObject* object = engine::CreateObject("Pickup");
        object->transform()->SetPosition({1, 2, 0});
        CharacterUpgrade* pickup = object->AddComponent<CharacterUpgrade>();
        pickup->upgradeType = type;
        pickup->value = value;
        // The effect is looked up in the scene under this name once an upgrade is taken.
        pickup->upgradeFx = {"Upgrade Fx", nullptr};
        return pickup;
    }

    // Reads the first mesh of the matching entry. A kind without an entry, such as Null, gives
    // false. Needs dresser, so Hero must have been called.
    bool PieceShown(UpgradeType type) const {
        for (const auto& data : dresser->upgradeObjectDatas)
            if (data.upgradeType == type) return data.mesh[0]->activeSelf();
        return false;
    }

    int opened = 0;
    CharacterUpgradeManager* dresser = nullptr;
};

TEST_F(Upgrades, PowerArithmetic) {
    struct Case {
        UpgradeType type;
        float value;
        int healt;
        int expected;
    };
    // Fractions are cut off: 7 x 1.5 = 10.5 and 7 + 50% = 10.5 both give 10. Results outside the
    // int range stop at its ends, so 1000 x 1e9 gives INT_MAX. Negative results are allowed (7 -
    // 30 = -23), and Null or a value outside the enum leaves the number as it was.
    const Case cases[] = {
        {UpgradeType::Multiple, 1.5f, 7, 10},
        {UpgradeType::Percent, 50, 7, 10},
        {UpgradeType::Add, 15, 20, 35},
        {UpgradeType::Multiple, 0.5f, 30, 15},
        {UpgradeType::Percent, -20, 50, 40},
        {UpgradeType::Null, 9, 21, 21},
        {UpgradeType::Add, -30, 7, -23},
        {UpgradeType::Multiple, 1e9f, 1000, INT_MAX},
        {UpgradeType::Multiple, -1e9f, 1000, INT_MIN},
        {UpgradeType::Add, 1, INT_MAX, INT_MAX},
        {UpgradeType::Percent, 1e12f, 5000, INT_MAX},
        {static_cast<UpgradeType>(9), 3, 11, 11},
    };
    for (const Case& c : cases) {
        Character* hero = Hero(c.healt);
        Pickup(c.type, c.value)->Upgrade(hero);
        EXPECT_EQ(hero->healt, c.expected) << UpgradeTypeName(c.type) << " " << c.value << " on " << c.healt;
    }
    Engine::StepSeconds(0.6); // the labels count across the whole range without overflowing
}

// ToHealt takes the computed float and the old number; the old number comes back only when the
// float is not a number. These checks need no hero, hence no fixture.
TEST(UpgradesHealt, ClampsAtTheLimitsAndKeepsTheOldValueForNotANumber) {
    // 2147483648 is 2^31, one more than INT_MAX, and a plain cast of it to int would be undefined.
    EXPECT_EQ(CharacterUpgrade::ToHealt(2147483648.0f, 1), INT_MAX);
    EXPECT_EQ(CharacterUpgrade::ToHealt(2147483520.0f, 1), 2147483520); // the largest float below 2^31
    EXPECT_EQ(CharacterUpgrade::ToHealt(-2147483648.0f, 1), INT_MIN);
    // Cut towards zero; rounding down would give -11.
    EXPECT_EQ(CharacterUpgrade::ToHealt(-10.9f, 1), -10);
    EXPECT_EQ(CharacterUpgrade::ToHealt(__builtin_inff(), 1), INT_MAX);
    // Every ordering comparison with NaN is false, so range checks alone would not catch it.
    EXPECT_EQ(CharacterUpgrade::ToHealt(__builtin_nanf(""), 42), 42);
}

TEST_F(Upgrades, LabelCountsUpWhileThePowerIsAlreadyFinal) {
    Character* hero = Hero(7);
    // A Ref tests false once its object is destroyed, which the last check relies on; a raw
    // pointer could not tell.
    engine::Ref<CharacterUpgrade> pickup = Pickup(UpgradeType::Multiple, 1.5f);
    pickup->Upgrade(hero);
    EXPECT_EQ(hero->healt, 10);
    std::vector<std::string> shown;
    for (int frame = 0; frame < 33; ++frame) {
        Engine::Step();
        // Stores a text only when it differs from the last one, so a skipped number or a step
        // backwards would show in the list.
        if (shown.empty() || shown.back() != hero->healtText->text) shown.push_back(hero->healtText->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"7", "8", "9", "10"}));
    EXPECT_FALSE(pickup) << "used up";
}

TEST_F(Upgrades, TakingAnUpgradeCheersDressesAndPlaysTheEffect) {
    Character* hero = Hero(20);
    Pickup(UpgradeType::Add, 15)->Upgrade(hero);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(hero->animator->IsTriggerSet("Victory"));
    EXPECT_TRUE(PieceShown(UpgradeType::Add));
    EXPECT_FALSE(PieceShown(UpgradeType::Multiple));
    engine::GameObject* fx = engine::FindObject("Upgrade Fx");
    ASSERT_NE(fx, nullptr);
    // The effect becomes a child of the hero yet keeps the pickup's world position.
    EXPECT_EQ(fx->transform()->parent(), hero->transform());
    EXPECT_EQ(fx->transform()->position(), (engine::Vec3{1, 2, 0}));
    // Holds on to the first effect, because the next two pickups use the same effect name.
    engine::Ref<engine::GameObject> effect = fx;

    Pickup(UpgradeType::Add, 1)->Upgrade(hero);
    Pickup(UpgradeType::Percent, 10)->Upgrade(hero);
    EXPECT_EQ(opened, 3);
    EXPECT_TRUE(PieceShown(UpgradeType::Add));
    EXPECT_TRUE(PieceShown(UpgradeType::Percent)) << "pieces accumulate";
    // No frame has run since the upgrades were taken, so 1.9 s and then 2.1 s in total bracket the
    // effect's lifetime of about 2 s.
    Engine::StepSeconds(1.9);
    EXPECT_TRUE(effect);
    Engine::StepSeconds(0.2);
    EXPECT_FALSE(effect);
}

TEST_F(Upgrades, NullKindKeepsThePowerButIsStillTaken) {
    Character* hero = Hero(21);
    engine::Ref<CharacterUpgrade> pickup = Pickup(UpgradeType::Null, 5);
    // This pickup was given neither a label nor any looks, and WriteInfo has to cope with that.
    pickup->WriteInfo();
    pickup->Upgrade(hero);
    EXPECT_EQ(hero->healt, 21);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(hero->animator->IsTriggerSet("Victory"));
    Engine::Step();
    EXPECT_FALSE(pickup);
}

TEST(UpgradesLabel, TextPerKind) {
    struct Case {
        UpgradeType type;
        float value;
        const char* text;
    };
    // The plus sign of a percentage is fixed text in front of the number, which is why -20 reads
    // "+-20%". Whole values drop the fraction (2 gives "x2") and thousands are shortened (12345
    // gives "+12.3k").
    const Case cases[] = {
        {UpgradeType::Add, 15, "+15"},        {UpgradeType::Multiple, 1.5f, "x1.5"},
        {UpgradeType::Multiple, 2, "x2"},     {UpgradeType::Percent, 50, "+50%"},
        {UpgradeType::Percent, -20, "+-20%"}, {UpgradeType::Percent, 0.1f, "+0.1%"},
        {UpgradeType::Add, 12345, "+12.3k"},  {UpgradeType::Null, 7, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharacterUpgrade::InfoText(c.type, c.value), c.text);
}

// Slots at x 0 and x 4: a pickup dropped at x 3 lies on the nearer free Friendly one.
TEST_F(Upgrades, PickupLiesOnTheNearestFreeFriendlySlotAndShowsItsKind) {
    auto slotAt = [](float x, SlotType type) {
        engine::GameObject* object = engine::CreateObject("Slot");
        object->transform()->SetPosition({x, 0, 0});
        Slot* slot = object->AddComponent<Slot>();
        slot->slotType = type;
        return slot;
    };
    Slot* far = slotAt(0, SlotType::Friendly);
    Slot* near = slotAt(4, SlotType::Friendly);
    // This slot and the Block one are closer to the pickup than either Friendly slot, so choosing
    // by distance alone would pick wrongly.
    slotAt(3, SlotType::Enemy);
    slotAt(3.2f, SlotType::Block);

    CharacterUpgrade* pickup = Pickup(UpgradeType::Percent, 50);
    pickup->transform()->SetPosition({3, 0.5f, 0});
    pickup->infoText = engine::CreateObject("Info", pickup->transform())->AddComponent<engine::Text>();
    // Percent appears twice on purpose: only the first matching look may be switched on.
    for (UpgradeType type : {UpgradeType::Add, UpgradeType::Percent, UpgradeType::Percent}) {
        engine::GameObject* look = engine::CreateObject("Look", pickup->transform());
        look->SetActive(false);
        pickup->upgradeDatas.push_back({"", type, look});
    }
    // Fills each entry's className from its upgrade type.
    pickup->OnValidate();
    EXPECT_EQ(pickup->upgradeDatas[1].className, "Percent");

    Engine::Step();
    EXPECT_EQ(near->characterUpgrade, pickup);
    EXPECT_EQ(far->characterUpgrade, nullptr);
    EXPECT_EQ(pickup->transform()->parent(), near->transform());
    // A zero local position means the pickup sits exactly on its slot; its own offset of 0.5 in y
    // is gone.
    EXPECT_EQ(pickup->transform()->localPosition(), engine::Vec3{});
    EXPECT_EQ(pickup->infoText->text, "+50%");
    EXPECT_FALSE(pickup->upgradeDatas[0].mesh->activeSelf());
    EXPECT_TRUE(pickup->upgradeDatas[1].mesh->activeSelf());
    EXPECT_FALSE(pickup->upgradeDatas[2].mesh->activeSelf()) << "only the first of its kind";
    // The pickup grows in: still below full size after the first frame, and at exactly 1 half a
    // second later.
    EXPECT_LT(pickup->transform()->localScale().x, 1);
    Engine::StepSeconds(0.5);
    EXPECT_FLOAT_EQ(pickup->transform()->localScale().x, 1);
}

TEST_F(Upgrades, CloakAndKeyCheer) {
    Character* hero = Hero(3);
    engine::GameObject* cloak = engine::CreateObject("Cloak", hero->transform());
    cloak->SetActive(false);
    dresser->SetCloak(cloak);
    dresser->OpenCloak();
    EXPECT_TRUE(cloak->activeSelf());
    dresser->OpenLockKey();
    EXPECT_TRUE(hero->animator->IsTriggerSet("Victory"));
    EXPECT_EQ(opened, 0) << "only upgrades announce themselves";
}

} // namespace
