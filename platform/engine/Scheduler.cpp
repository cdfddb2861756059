// Timed routines and delayed calls: the routine phase and the end-of-frame phase of the frame loop.
#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/detail/Lifecycle.h"
#include "platform/engine/detail/WorldState.h"

namespace engine {

using detail::RoutineRecord;
using detail::W;

namespace {

// Slack in seconds for rounding in the clocks: a wait due at 2.0 is met at 1.9999995 instead of
// slipping to another frame.
constexpr double kClockEpsilon = 1e-6;

RoutineRecord* FindRoutine(uint64_t id) {
    for (auto& r : W().routines)
        if (r->id == id && !r->finished) return r.get();
    return nullptr;
}

// Frees the coroutine frame with its locals, so the routine must be suspended here. The record
// stays in the list, marked finished, until Compact, which keeps loops over the list intact.
void Finish(RoutineRecord* r) {
    if (r->handle) r->handle.destroy();
    r->handle = {};
    r->finished = true;
}

// The frame test comes first: a wait filed in frame 7 is due in frame 8 at the earliest, even
// Seconds(0), and an Until condition isn't called before then. End-of-frame waits don't come
// through here.
bool Due(const RoutineRecord* r) {
    const auto& w = W();
    if (w.frame <= r->waitFrame) return false;
    switch (r->kind) {
    case WaitKind::NextFrame:
        return true;
    case WaitKind::Seconds:
        return w.time + kClockEpsilon >= r->resumeAt;
    case WaitKind::RealSeconds:
        return w.unscaledTime + kClockEpsilon >= r->resumeAt;
    case WaitKind::Until:
        return r->until && r->until();
    default:
        return false;
    }
}

} // namespace

// Release leaves the caller's Routine empty, so the handle must be destroyed here if the owner is
// inactive. The record is listed before the first Resume, so the routine can be found and stopped
// while it runs. The returned handle may name a routine that has already ended.
RoutineHandle detail::Lifecycle::StartRoutine(Component* owner, Routine routine) {
    auto handle = routine.Release();
    if (!handle) return {};
    if (!owner->gameObject()->activeInHierarchy()) {
        handle.destroy();
        Log::Write("Routine not started: " + owner->gameObject()->name() + " is inactive");
        return {};
    }
    auto& w = W();
    auto record = std::make_unique<RoutineRecord>();
    record->id = w.nextRoutineId++;
    record->owner = owner->Id();
    record->handle = handle;
    RoutineRecord* raw = record.get();
    // Records are held by pointer, so `raw` stays good when a nested start grows the list.
    w.routines.push_back(std::move(record));
    RoutineHandle result{raw->id};
    Resume(raw);
    return result;
}

// Runs the routine up to its next wait and files that wait.
void detail::Lifecycle::Resume(RoutineRecord* r) {
    auto& w = W();
    // A count, not a flag, since a routine may start another one, which runs inside it.
    ++w.routinesRunning;
    r->running = true;
    r->handle.resume();
    r->running = false;
    FileWait(r);
    // Postponed destroys wait for the outermost routine; an inner one returning must not destroy
    // an object whose routine is still on the stack.
    if (--w.routinesRunning > 0 || w.destroyAfterRoutine.empty()) return;
    // Taken out first, because destroying may run code that starts routines and comes back here.
    std::vector<ObjectId> due = std::move(w.destroyAfterRoutine);
    w.destroyAfterRoutine.clear();
    for (ObjectId id : due)
        DestroyNow(static_cast<GameObject*>(Object::Lookup(id)));
}

void detail::Lifecycle::FileWait(RoutineRecord* r) {
    auto& w = W();
    auto& promise = r->handle.promise();
    if (promise.failed) {
        auto* owner = static_cast<Component*>(Object::Lookup(r->owner));
        Log::Write("Routine ended by an exception in " +
                   (owner ? owner->gameObject()->name() : std::string("?")) + ": " + promise.error);
    }
    // A routine that threw counts as done too, so it is logged above and then finished here.
    if (r->stopped || r->handle.done()) {
        Finish(r);
        return;
    }
    r->kind = promise.wait.kind;
    // Seconds(1.5) filed at time 4 gives resumeAt 5.5; the frame noted here keeps it from resuming
    // within this frame.
    r->waitFrame = w.frame;
    r->until = std::move(promise.wait.until);
    if (r->kind == WaitKind::Seconds) r->resumeAt = w.time + promise.wait.seconds;
    if (r->kind == WaitKind::RealSeconds) r->resumeAt = w.unscaledTime + promise.wait.seconds;
}

namespace {

bool Within(const Component* component, const GameObject* object) {
    for (const Transform* t = component->transform(); t; t = t->parent())
        if (t->gameObject() == object) return true;
    return false;
}

} // namespace

// Looks through the whole list, as nested starts can leave several routines running. A routine on
// a child counts as well: if it asks for its parent's destruction, the parent is queued until
// Resume unwinds.
void detail::Lifecycle::DestroyWhenNoRoutineOfItRuns(GameObject* object) {
    if (!object) return;
    auto& w = W();
    for (const auto& r : w.routines) {
        if (!r->running) continue;
        auto* owner = static_cast<const Component*>(Object::Lookup(r->owner));
        if (owner && Within(owner, object)) {
            w.destroyAfterRoutine.push_back(object->Id());
            return;
        }
    }
    DestroyNow(object);
}

void detail::Lifecycle::ResumeRoutines(bool endOfFrame) {
    auto& w = W();
    // Only the routines waiting when the phase began; a routine that waits again goes to a later phase.
    std::vector<uint64_t> ready = std::move(w.readyRoutines); // kept for the next phase: no allocation
    ready.clear();
    // Ids are collected before anything resumes, since a resumed routine may add to this list or
    // stop others. Each id is looked up again when its turn comes.
    for (auto& r : w.routines) {
        if (r->finished || r->stopped) continue;
        bool waitsHere = endOfFrame ? r->kind == WaitKind::EndOfFrame
                                    : r->kind != WaitKind::EndOfFrame && r->kind != WaitKind::None;
        if (waitsHere) ready.push_back(r->id);
    }
    for (uint64_t id : ready) {
        RoutineRecord* r = FindRoutine(id);
        if (!r || r->stopped) continue;
        if (!Object::Lookup(r->owner)) {
            Finish(r);
            continue;
        }
        // Checked when the phase reaches it: an earlier routine may have changed a condition.
        if (!endOfFrame && !Due(r)) continue;
        Resume(r);
    }
    W().readyRoutines = std::move(ready);
}

// A running coroutine can't destroy its own frame, so it is only marked and FileWait finishes it
// once it suspends.
void detail::Lifecycle::StopRoutine(RoutineHandle handle) {
    RoutineRecord* r = FindRoutine(handle.id);
    if (!r) return;
    if (r->running) {
        r->stopped = true; // ends at its next wait
        return;
    }
    Finish(r);
}

void detail::Lifecycle::StopRoutinesOf(const Component* owner) {
    ObjectId id = owner->Id();
    for (auto& r : W().routines) {
        if (r->finished || !(r->owner == id)) continue;
        if (r->running)
            r->stopped = true;
        else
            Finish(r.get());
    }
}

// Reports false as soon as a stop is asked for, even while the routine is still running to its
// next wait.
bool detail::Lifecycle::IsRoutineRunning(RoutineHandle handle) {
    RoutineRecord* r = FindRoutine(handle.id);
    return r && !r->stopped;
}

// Noting the frame keeps a call with zero seconds from running in the frame that added it.
void detail::Lifecycle::AddDelayedCall(Component* owner, const std::string& name, float seconds,
                                       std::function<void()> call) {
    auto& w = W();
    w.calls.push_back({owner->Id(), name, w.time + seconds, w.frame, std::move(call), false});
}

bool detail::Lifecycle::HasDelayedCall(const Component* owner, const std::string& name) {
    for (const auto& c : W().calls)
        if (!c.done && c.owner == owner->Id() && c.name == name) return true;
    return false;
}

// A null name cancels every call of the owner. Entries are marked, not erased, because RunDueCalls
// may be walking the list.
void detail::Lifecycle::CancelDelayedCalls(const Component* owner, const std::string* name) {
    for (auto& c : W().calls)
        if (c.owner == owner->Id() && (!name || c.name == *name)) c.done = true;
}

void detail::Lifecycle::RunDueCalls() {
    auto& w = W();
    // Fixed up front, so calls added by a call wait for a later run.
    size_t count = w.calls.size();
    for (size_t i = 0; i < count; ++i) {
        auto& c = w.calls[i];
        if (c.done || w.frame <= c.frame || w.time + kClockEpsilon < c.due) continue;
        // Marked before running, so the call no longer counts as pending from inside itself and
        // may add itself again under the same name.
        c.done = true;
        if (!Object::Lookup(c.owner)) continue;
        auto call = std::move(c.call); // the list may grow while it runs
        call();
    }
}

// Must not be called from inside a routine or delayed call: Resume still uses its record
// afterwards, and RunDueCalls counts on the list not shrinking.
void detail::Lifecycle::Compact() {
    auto& w = W();
    std::erase_if(w.routines, [](const std::unique_ptr<RoutineRecord>& r) { return r->finished; });
    std::erase_if(w.calls, [](const detail::DelayedCall& c) { return c.done; });
}

} // namespace engine
