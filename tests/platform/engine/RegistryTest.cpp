// The kept listings (components by type, hooks, active flags) follow every change of the hierarchy. That
// a frame that changes nothing allocates nothing is floorfall_bench_allocations --figures (Bench.* tests).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
// Puts a parent's name before its children's. Stopping at an inactive object drops its whole
// subtree, since nothing below it can be active.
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
    // A kept object is no longer among the active scene's roots, so it is looked up by name and
    // walked last. Before DontDestroyOnLoad it would be walked twice.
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

// The changes run in turn on one hierarchy, so each builds on those before it. With b off the
// listing is a, a2, kept; once a2 moves under b it is a, kept. Making a1 a root before b is
// destroyed lets a1 and a1x outlive b, while a2 and b1 go with it.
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
        // Destroy takes effect during a frame, so the removed marker leaves the listing in this
        // step.
        Engine::Step();
        EXPECT_EQ(Listed(), Expected()) << "after: " << change.what;
        for (Marker* m : FindObjectsOfType<Marker>())
            EXPECT_EQ(m->gameObject()->activeInHierarchy(), ActiveUp(m->gameObject())) << change.what;
    }
}

// Frame hooks and start hooks record the order they ran in.
std::vector<std::string>* hookLog = nullptr;
// The hooks write through hookLog without a null check, so a test must point it at a live log
// before a frame runs them.
struct Logged : Component {
    void OnStart() override { hookLog->push_back("start " + gameObject()->name()); }
    void OnFrame() override { hookLog->push_back("frame " + gameObject()->name()); }
};

// The reference answer: filters the walk over components of any type down to T, to be compared
// with what FoundNames gets from the lookup by type.
template <class T> std::vector<std::string> WalkedNames(bool includeInactive) {
    std::vector<std::string> out;
    for (Component* c : AllComponents(includeInactive))
        if (dynamic_cast<T*>(c)) out.push_back(c->gameObject()->name());
    return out;
}
template <class T> std::vector<std::string> FoundNames(bool includeInactive) {
    std::vector<std::string> out;
    for (T* c : FindObjectsOfType<T>(includeInactive))
        out.push_back(c->gameObject()->name());
    return out;
}

// Many random changes of a hierarchy, each followed by a frame: the registries answer as a walk of the
// scene does, the frame hooks run in that order, and new components start in it.
TEST_F(Registry, RandomChangesKeepEveryListingInWalkOrder) {
    std::vector<std::string> log;
    hookLog = &log;
    std::vector<GameObject*> objects;
    uint32_t seed = 12345;
    // The fixed seed makes the run repeat, so a failing step can be reached again. Unsigned
    // overflow wraps by definition, and the shift drops the lowest bits, which repeat after few
    // draws in a generator of this kind.
    auto next = [&](size_t n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<size_t>((seed >> 8) % n);
    };
    auto pick = [&]() -> GameObject* { return objects.empty() ? nullptr : objects[next(objects.size())]; };
    int made = 0;
    auto make = [&](Transform* parent) {
        GameObject* o = CreateObject("o" + std::to_string(made++), parent);
        if (next(2)) o->AddComponent<Marker>();
        if (next(3)) o->AddComponent<Logged>();
        objects.push_back(o);
    };
    for (int i = 0; i < 12; ++i)
        make(nullptr);
    for (int step = 0; step < 400; ++step) {
        // The list holds at least one object here, so neither pointer is null, but both may be the
        // same object.
        GameObject* a = pick();
        GameObject* b = pick();
        switch (next(9)) {
        case 0:
            make(nullptr);
            break;
        case 1:
            make(a->transform());
            break;
        case 2:
            // An object must not be moved below its own descendant, which would close a loop in
            // the tree.
            if (!b->transform()->IsChildOf(a->transform())) a->transform()->SetParent(b->transform());
            break;
        case 3:
            a->transform()->SetParent(nullptr);
            break;
        case 4:
            a->SetActive(!a->activeSelf());
            break;
        case 5:
            next(2) ? a->transform()->SetAsFirstSibling() : a->transform()->SetAsLastSibling();
            break;
        case 6:
            if (auto* m = a->GetComponent<Marker>())
                Destroy(m);
            else
                a->AddComponent<Marker>();
            break;
        case 7:
            // For a root, one roll in four keeps it, and of the rest one in three destroys it:
            // about 1/4 kept, 1/4 destroyed, 1/2 left alone. A child skips the first roll and is
            // destroyed about one time in three.
            if (!a->transform()->parent() && next(4) == 0)
                DontDestroyOnLoad(a);
            else if (next(3) == 0) {
                // The subtree leaves the list while its transforms still exist, so pick cannot
                // hand out a destroyed object later.
                std::erase_if(objects,
                              [&](GameObject* o) { return o->transform()->IsChildOf(a->transform()); });
                DestroyImmediate(a);
            }
            break;
        case 8:
            if (auto* l = a->GetComponent<Logged>()) l->SetEnabled(!l->enabled());
            break;
        }
        // The destroy above may have emptied the list; a fresh root keeps the next pick from
        // returning null.
        if (objects.empty()) make(nullptr);
        // The order the walk gives before the frame is the order hooks must run in.
        std::vector<std::string> expected;
        // Taken before the frame, from the hierarchy the hooks will run on. The enabled check
        // leaves out components that case 8 switched off.
        for (Component* c : AllComponents(false))
            if (auto* l = dynamic_cast<Logged*>(c); l && l->isActiveAndEnabled())
                expected.push_back(c->gameObject()->name());
        log.clear();
        Engine::Step();
        std::vector<std::string> frames;
        // rfind from position 0 tests for a prefix, and both prefixes are six characters long:
        // "frame o12" gives "o12".
        for (const std::string& line : log)
            if (line.rfind("frame ", 0) == 0) frames.push_back(line.substr(6));
        EXPECT_EQ(frames, expected) << "frame hooks, step " << step;
        std::vector<std::string> starts;
        for (const std::string& line : log)
            if (line.rfind("start ", 0) == 0) starts.push_back(line.substr(6));
        // Components that started earlier do not start again, so expected is cut down to the names
        // that did start, with its order kept. A start out of order, repeated or from outside
        // expected makes the two lists differ.
        std::vector<std::string> inOrder;
        for (const std::string& name : expected)
            if (std::find(starts.begin(), starts.end(), name) != starts.end()) inOrder.push_back(name);
        EXPECT_EQ(starts, inOrder) << "start hooks, step " << step;
        EXPECT_EQ(FoundNames<Marker>(false), WalkedNames<Marker>(false)) << "step " << step;
        EXPECT_EQ(FoundNames<Marker>(true), WalkedNames<Marker>(true)) << "step " << step;
        EXPECT_EQ(FoundNames<Logged>(false), WalkedNames<Logged>(false)) << "step " << step;
        // The expectations do not stop the loop themselves, so it ends at the first bad step
        // instead of piling up failures that follow from it.
        if (HasFailure()) break;
    }
    // The log ends with this test, so the global must not go on pointing at it.
    hookLog = nullptr;
}

// The callback skips inactive markers. Sorting the rest with ListedBefore must give the same
// pointers in the same order as the listing: root, child, later.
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

// The two cameras under holder are listed ahead of untagged, because holder is the older root. The
// answer moves from second to first when the tagged first becomes the first child, back to second
// when first is disabled, and to untagged when holder goes off and takes both tagged cameras with
// it.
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

} // namespace
