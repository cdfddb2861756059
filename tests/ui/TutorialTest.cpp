// The tutorial: the hand's legs along the path, its glide, the overlays, and the finish that is stored.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Image.h"
#include "platform/engine/Input.h"
#include "platform/engine/Prefs.h"
#include "tests/battle/BattleScene.h"
#include "ui/GG_UI_Tutorial.h"
#include "ui/TutorialSystem.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using Type = GG_UI_Tutorial::TutorialType;

class Tutorial : public battletest::BattleScene {
  protected:
    // Builds a path of three slots, which makes two legs, with the hero on the first. Some tests
    // run this again for each case, so it must leave nothing over from the run before.
    void SetUp() override {
        BattleScene::SetUp();
        // The finish is stored in preferences, so they are opened in the test's own directory,
        // where no other test's finish can be found.
        engine::Prefs::Open(temp.str());
        engine::GameObject* object = engine::CreateObject("Tutorial");
        panel = object->AddComponent<GG_UI_Tutorial>();
        engine::GameObject* hand = engine::CreateObject("Hand", object->transform());
        engine::GameObject* finger = engine::CreateObject("Finger", hand->transform());
        // The finger sits 30 pixels above the hand, an offset the glide test uses to see that the
        // parts move along with it.
        finger->transform()->SetLocalPosition({0, 30, 0});
        fingerImage = finger->AddComponent<engine::Image>();
        hand->SetActive(false);
        panel->hand = hand->transform();
        // Goes through the addresses of the panel's four fields, so each gets a hidden object of
        // its own and a test can tell which overlay is showing.
        for (auto* overlay : {&panel->tutorial_Swipe, &panel->tutorial_Horizontal, &panel->tutorial_Vertical,
                              &panel->tutorial_TapAndHold}) {
            *overlay = engine::CreateObject("Overlay", object->transform());
            (*overlay)->SetActive(false);
        }
        // Drops the slots of an earlier set-up, whose scene is no longer the current one.
        path.clear();
        for (float x : {-3.0f, 0.0f, 3.0f})
            path.push_back(MakeSlot({x, -1, 0}, SlotType::Friendly));
        hero = MakeFigure("Hero", {-3, -1, 0}, SlotType::Friendly, 10);
        system = engine::CreateObject("TutorialSystem")->AddComponent<TutorialSystem>();
        // The path and the first turn are handed over before the first step, so they are in place
        // when the system starts running.
        system->SetSceneData(path, kFirstTurn);
        system->SetVariable(panel);
        engine::Engine::Step();
    }

    // Worked out through the camera at each call, so the result is only right for where the camera
    // stands now.
    Vec2 Screen(const Slot* slot) const {
        Vec3 p = camera->WorldToScreenPoint(slot->transform()->position());
        return {p.x, p.y};
    }
    Vec2 HandAt() const {
        Vec3 p = panel->hand->position();
        return {p.x, p.y};
    }
    static float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
    // The hand's turn about the screen's normal, in (-180, 180].
    float Turn() const { return std::remainder(panel->hand->localEulerAngles().z, 360.0f); }

    // PLAY starts the level, and the camera's first glide ends: the first hand shows.
    static void StartLevel() {
        // The step between the two events lets PLAY take effect before the camera reports that it
        // has arrived.
        EventManager::PlayGame.Raise();
        engine::Engine::Step();
        EventManager::CameraMoveCompleted.Raise();
    }

    // The hero lands in the slot; the tutorial judges the drop a frame after the place event.
    void DropHeroOn(Slot* slot) {
        // The slot must hold the hero before the drop is announced, because the judging a frame
        // later goes by where the hero then stands.
        slot->character = hero;
        system->TutorialNext(hero);
        engine::Engine::Step();
    }

    // Unlike the -90 of every later hand, so the tests can tell the first hand from the others by
    // its turn.
    static constexpr Vec3 kFirstTurn{0, 0, 30};
    testsupport::TempDir temp{"tutorial"};
    GG_UI_Tutorial* panel = nullptr;
    engine::Image* fingerImage = nullptr;
    std::vector<Slot*> path;
    Character* hero = nullptr;
    TutorialSystem* system = nullptr;
};

// A right drop hides the hand at once, but the next leg waits for the fight to finish; only then
// does currentSlotIndex move from 0 to 1. The last drop stores the finish straight away, before
// its fight has ended.
TEST_F(Tutorial, HandShowsEachLegAndTheDropOnItsTargetHidesIt) {
    EXPECT_FALSE(panel->HandShown()) << "nothing before the camera has arrived";
    StartLevel();
    ASSERT_TRUE(panel->HandShown());
    EXPECT_FLOAT_EQ(Turn(), kFirstTurn.z) << "the first hand takes the scene's turn";
    EXPECT_LT(Distance(HandAt(), Screen(path[0])), 0.01f) << "leg 0 starts at the hero's slot";

    DropHeroOn(path[1]);
    EXPECT_TRUE(system->rightSlot);
    EXPECT_FALSE(panel->HandShown()) << "hidden once the hero stands on the target";
    EXPECT_FALSE(TutorialSystem::Finished()) << "one leg is still to go";

    EventManager::FightManagerCompleted.Raise();
    EXPECT_EQ(system->currentSlotIndex, 1);
    ASSERT_TRUE(panel->HandShown());
    EXPECT_LT(Distance(HandAt(), Screen(path[1])), 0.01f) << "leg 1 starts where the hero stands";
    EXPECT_FLOAT_EQ(Turn(), -90) << "every later hand lies on its side";

    // A second finished glide does not start over.
    EventManager::CameraMoveCompleted.Raise();
    // The camera also glides after the first hand has been shown. If each arrival started the
    // tutorial again, the index would be back at 0 and the turn at 30.
    EXPECT_EQ(system->currentSlotIndex, 1);
    EXPECT_FLOAT_EQ(Turn(), -90);

    DropHeroOn(path[2]);
    EXPECT_TRUE(TutorialSystem::Finished()) << "the last target reached finishes the tutorial";
    EXPECT_EQ(engine::Prefs::GetInt(TutorialSystem::kFinishedKey), 1);
    EventManager::FightManagerCompleted.Raise();
    // Index 2 is the last slot of the path. A leg needs a slot to end on as well, so none starts
    // here.
    EXPECT_EQ(system->currentSlotIndex, 2);
    EXPECT_FALSE(panel->HandShown()) << "past the last target there is no leg to show";
}

// The target of leg 0 is the middle slot, so a drop on the last one is wrong even though it lies
// further along the path. The index stays at 0 and the hand starts from the first slot again.
TEST_F(Tutorial, DropElsewhereShowsTheSameLegAfterTheFight) {
    StartLevel();
    DropHeroOn(path[2]);
    EXPECT_FALSE(system->rightSlot);
    EXPECT_TRUE(panel->HandShown()) << "a wrong drop leaves the hand sliding";
    EventManager::FightManagerCompleted.Raise();
    EXPECT_EQ(system->currentSlotIndex, 0);
    EXPECT_LT(Distance(HandAt(), Screen(path[0])), 0.01f);
    EXPECT_FALSE(TutorialSystem::Finished());
}

TEST_F(Tutorial, AfterGameOverNoHandAndNoDropIsJudged) {
    StartLevel();
    // Does by hand what DropHeroOn does but without its step, so that the game can end between the
    // drop and the frame that would judge it.
    path[1]->character = hero;
    system->TutorialNext(hero);
    EventManager::GameOver.Raise(false);
    EXPECT_FALSE(panel->HandShown());
    engine::Engine::Step();
    EXPECT_FALSE(system->rightSlot) << "the drop made before the end is not judged after it";
    EventManager::FightManagerCompleted.Raise();
    EXPECT_FALSE(panel->HandShown());
    EXPECT_FALSE(TutorialSystem::Finished());
}

// The drag works only after PLAY, and the slots are found on screen where the still camera shows them.
TEST_F(Tutorial, TheFirstHandWaitsForPlayAndForTheCameraToStandStill) {
    struct Case {
        const char* what;
        bool cameraFirst;     // the camera's glide ends before PLAY is pressed
        bool playMovesCamera; // PLAY sends the camera back from the shop
    };
    // Both conditions must hold, in either order. In the last case the arrival before PLAY no
    // longer counts, because the camera has been sent off again and must arrive a second time.
    const Case cases[] = {
        {"the camera arrives, then PLAY", true, false},
        {"PLAY, then the camera arrives", false, false},
        {"PLAY from the shop, the camera gliding back", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh tutorial, since the first hand is shown once only. This comes on
        // top of the runner's own set-up.
        SetUp();
        engine::Transform* pose = engine::CreateObject("Pose")->transform();
        if (c.cameraFirst) EventManager::CameraMoveCompleted.Raise();
        EXPECT_FALSE(panel->HandShown()) << "no hand before PLAY";
        if (c.playMovesCamera) EventManager::CameraMoveManuelPos.Raise(pose);
        EventManager::PlayGame.Raise();
        engine::Engine::Step();
        // Only the first case shows the hand on PLAY alone; in the other two the camera still has
        // to arrive.
        EXPECT_EQ(panel->HandShown(), c.cameraFirst && !c.playMovesCamera);
        if (!panel->HandShown()) EventManager::CameraMoveCompleted.Raise();
        ASSERT_TRUE(panel->HandShown()) << "shown once the camera stands still";
        EXPECT_LT(Distance(HandAt(), Screen(path[0])), 0.01f);
        EXPECT_FLOAT_EQ(Turn(), kFirstTurn.z);
        TearDown();
    }
}

TEST_F(Tutorial, HandGlidesTenPixelsAFrameRestsHalfASecondAndStartsOver) {
    // Both ends have the same height, so the hand must cross the screen level, while the animation
    // it replaces would move it up or down. Any trace of the first one therefore shows in the y
    // checks.
    Vec3 from{-3, -1, 0}, to{3, -1, 0};
    // A first animation straight away replaced: only the second one may move the hand.
    panel->HandMoveTutorial({0, 3, 0}, {0, -3, 0}, {});
    panel->HandMoveTutorial(from, to, {});
    Vec3 a = camera->WorldToScreenPoint(from), b = camera->WorldToScreenPoint(to);
    Vec2 start{a.x, a.y}, end{b.x, b.y};
    // Makes sure the glide is long enough to check many steps, not just one or two.
    ASSERT_GT(Distance(start, end), 100.0f);

    EXPECT_EQ(HandAt(), start);
    float left = Distance(start, end);
    int frames = 0;
    // Stops while up to one step is left. The distance covered is checked on every frame, so a
    // hand moved twice in a frame by two running animations would fail at once.
    while (Distance(HandAt(), end) > GG_UI_Tutorial::kHandStep) {
        engine::Engine::Step();
        ++frames;
        float now = Distance(HandAt(), end);
        ASSERT_NEAR(left - now, GG_UI_Tutorial::kHandStep, 0.01f) << "frame " << frames;
        EXPECT_NEAR(HandAt().y, start.y, 0.01f) << "straight towards the end";
        left = now;
    }
    Vec2 rest = HandAt();
    EXPECT_EQ(fingerImage->center, (Vec2{rest.x, rest.y + 30})) << "the hand's parts follow it";

    // Half a second is 30 frames, so after 29 the hand has to be resting still.
    engine::Engine::StepFrames(29);
    EXPECT_EQ(HandAt(), rest) << "resting";
    // Three frames more pass the end of the rest. The hand may already have taken its first new
    // step, hence the tolerance of one step from the start.
    engine::Engine::StepFrames(3);
    EXPECT_LE(Distance(HandAt(), start), GG_UI_Tutorial::kHandStep + 0.01f) << "and from the start again";
    EXPECT_TRUE(panel->HandRunning());

    panel->CloseHandMoveTutorial();
    EXPECT_FALSE(panel->HandShown());
    EXPECT_FALSE(panel->HandRunning());
}

// The second argument decides how an overlay closes: left out, it stays until closed by call; true
// waits for a held finger; a number is a delay in seconds.
TEST_F(Tutorial, OverlaysCloseOnHoldOrAfterTheirDelay) {
    panel->OpenTutorial(Type::Swipe);
    EXPECT_EQ(panel->ShownOverlay(), panel->tutorial_Swipe.get());
    panel->CloseAllTutorial();
    EXPECT_EQ(panel->ShownOverlay(), nullptr);

    panel->OpenTutorial(Type::TapAndHold, true);
    // Time alone must not close this overlay, so some frames pass with no finger down.
    engine::Engine::StepFrames(5);
    EXPECT_EQ(panel->ShownOverlay(), panel->tutorial_TapAndHold.get()) << "open until the finger holds";
    engine::Input::QueuePointerDown({10, 10});
    engine::Engine::StepFrames(2);
    EXPECT_EQ(panel->ShownOverlay(), nullptr);
    // Lifts the finger again, so that the overlay opened next can only be closed by its delay.
    engine::Input::QueuePointerUp({10, 10});
    engine::Engine::Step();

    panel->OpenTutorial(Type::SwipeVertical, 1.0f);
    // 0.9 s and then 1.1 s lie on either side of the one-second delay, so closing too early fails
    // as surely as closing too late.
    engine::Engine::StepSeconds(0.9);
    EXPECT_EQ(panel->ShownOverlay(), panel->tutorial_Vertical.get());
    engine::Engine::StepSeconds(0.2);
    EXPECT_EQ(panel->ShownOverlay(), nullptr);
}

} // namespace
