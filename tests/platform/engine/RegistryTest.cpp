// The kept listings (components by type, hooks, active flags) follow every change of the hierarchy, and
// a frame that changes nothing allocates nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/BenchCommand.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

struct Marker : Component {};
struct Ticker : Component {
    int frames = 0;
    int waits = 0;
    void OnStart() override { StartRoutine(Wait()); }
    void OnFrame() override { ++frames; }
    Routine Wait() {
        for (;;) {
            ++waits;
            co_await NextFrame();
        }
    }
};

// The listing order written out the slow way: active scene then kept, roots in creation order, each
// subtree depth first, with the active flag read off the parent chain.
bool ActiveUp(const GameObject* o) {
    for (const Transform* t = o->transform(); t; t = t->parent())
        if (!t->gameObject()->activeSelf()) return false;
    return true;
}
void Walk(GameObject* o, std::vector<std::string>& out) {
    if (!ActiveUp(o)) return;
    if (o->GetComponent<Marker>()) out.push_back(o->name());
    for (Transform* child : o->transform()->children())
        Walk(child->gameObject(), out);
}
std::vector<std::string> Expected() {
    std::vector<std::string> out;
    for (GameObject* root : SceneManager::GetActiveScene()->RootObjects())
        Walk(root, out);
    if (GameObject* kept = FindObject("kept")) Walk(kept, out);
    return out;
}
std::vector<std::string> Listed() {
    std::vector<std::string> out;
    for (Marker* m : FindObjectsOfType<Marker>())
        out.push_back(m->gameObject()->name());
    return out;
}

GameObject* Marked(const std::string& name, Transform* parent = nullptr) {
    GameObject* o = CreateObject(name, parent);
    o->AddComponent<Marker>();
    return o;
}

class Registry : public ::testing::Test {
  protected:
    testsupport::TestWorld world_;
};

TEST_F(Registry, ListingFollowsEveryChangeOfTheHierarchy) {
    GameObject* a = Marked("a");
    GameObject* b = Marked("b");
    GameObject* a1 = Marked("a1", a->transform());
    GameObject* a2 = Marked("a2", a->transform());
    Marked("b1", b->transform());
    GameObject* kept = Marked("kept");
    DontDestroyOnLoad(kept);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"listed", [] {}},
        {"a2 first among a's children", [&] { a2->transform()->SetAsFirstSibling(); }},
        {"a2 last again", [&] { a2->transform()->SetAsLastSibling(); }},
        {"a1 moved under b", [&] { a1->transform()->SetParent(b->transform()); }},
        {"b switched off", [&] { b->SetActive(false); }},
        {"a2 moved under the inactive b", [&] { a2->transform()->SetParent(b->transform()); }},
        {"b switched on", [&] { b->SetActive(true); }},
        {"a new child under a1", [&] { Marked("a1x", a1->transform()); }},
        {"a marker removed", [&] { Destroy(a->GetComponent<Marker>()); }},
        {"a1 made a root", [&] { a1->transform()->SetParent(nullptr); }},
        {"b destroyed right now", [&] { DestroyImmediate(b); }},
        {"a child of the kept root", [&] { Marked("k1", kept->transform()); }},
    };
    for (const Change& change : changes) {
        change.apply();
        Engine::Step();
        EXPECT_EQ(Listed(), Expected()) << "after: " << change.what;
        for (Marker* m : FindObjectsOfType<Marker>())
            EXPECT_EQ(m->gameObject()->activeInHierarchy(), ActiveUp(m->gameObject())) << change.what;
    }
}

TEST_F(Registry, ScansByTypeFindTheSameObjectsAndTellTheirOrder) {
    GameObject* root = Marked("root");
    Marked("later");
    GameObject* child = Marked("child", root->transform());
    Marked("off", root->transform())->SetActive(false);
    child->transform()->SetAsFirstSibling();

    std::vector<Marker*> scanned;
    ForEachOfType<Marker>([&](Marker* m) {
        if (m->gameObject()->activeInHierarchy()) scanned.push_back(m);
    });
    std::sort(scanned.begin(), scanned.end(),
              [](const Marker* x, const Marker* y) { return ListedBefore(x, y); });
    EXPECT_EQ(scanned, FindObjectsOfType<Marker>());
    EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 4u) << "the inactive one too";
}

TEST_F(Registry, MainCameraIsTheFirstTaggedOneInListingOrder) {
    GameObject* holder = CreateObject("holder");
    Camera* untagged = CreateObject("untagged")->AddComponent<Camera>();
    Camera* second = CreateObject("second", holder->transform())->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), second) << "no camera tagged: the first listed; the holder is older";
    second->gameObject()->tag = "MainCamera";
    Camera* first = CreateObject("first", holder->transform())->AddComponent<Camera>();
    first->gameObject()->tag = "MainCamera";
    first->transform()->SetAsFirstSibling();
    EXPECT_EQ(Camera::Main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    holder->SetActive(false);
    EXPECT_EQ(Camera::Main(), untagged);
}

TEST_F(Registry, AFrameThatChangesNothingAllocatesNothing) {
    for (int i = 0; i < 50; ++i) {
        GameObject* o = Marked("figure " + std::to_string(i));
        o->AddComponent<Ticker>();
        Marked("part", o->transform());
    }
    Engine::StepFrames(3); // starts, first listings
    int64_t before = app::AllocationsSoFar();
    Engine::StepFrames(10);
    EXPECT_EQ(app::AllocationsSoFar() - before, 0);
    Ticker* ticker = FindObjectOfType<Ticker>();
    EXPECT_EQ(ticker->frames, 13);
    EXPECT_EQ(ticker->waits, 13) << "routines waited and resumed meanwhile";
}

} // namespace
