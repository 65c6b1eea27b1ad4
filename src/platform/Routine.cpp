#include "platform/Routine.h"

#include <cstdlib>
#include <exception>
#include <new>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RoutineScheduler.h"

namespace engine {

namespace {
// Size classes of 64 bytes up to 2 KiB; larger frames go straight to the heap.
constexpr std::size_t kClass = 64;
constexpr std::size_t kClasses = 32;
struct FreeNode {
    FreeNode* next;
};
FreeNode* gFree[kClasses] = {};

// Returns the frames still pooled when the program ends, so leak checkers stay quiet.
struct PoolReleaser {
    ~PoolReleaser() {
        for (auto& head : gFree) {
            while (head) {
                FreeNode* n = head;
                head = n->next;
                ::operator delete(static_cast<void*>(n));
            }
        }
    }
} gPoolReleaser;
}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
    const std::size_t c = (size + kClass - 1) / kClass;
    if (c == 0 || c > kClasses)
        return ::operator new(size);
    if (FreeNode* n = gFree[c - 1]) {
        gFree[c - 1] = n->next;
        return n;
    }
    return ::operator new(c* kClass);
}

void FreeRoutineFrame(void* p, std::size_t size) {
    const std::size_t c = (size + kClass - 1) / kClass;
    if (c == 0 || c > kClasses) {
        ::operator delete(p);
        return;
    }
    auto* n = static_cast<FreeNode*>(p);
    n->next = gFree[c - 1];
    gFree[c - 1] = n;
}

void Routine::promise_type::unhandled_exception() {
    // Routines must not throw; an escaped exception is a programming error, so stop loudly.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A timed routine threw: ") + e.what());
    } catch (...) {
        Log::Error("A timed routine threw an unknown exception");
    }
    std::abort();
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e.handle)
            e.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine, uint64_t frame) {
    Routine::Handle h = routine.Release();
    if (!h)
        return {};
    entries_.push_back(Entry{h, &owner.gameObject(), &owner, nextId_++, false});
    const uint64_t id = entries_.back().id;
    // Run to the first await right away, as the caller expects its first statements to have run.
    ++depth_;
    h.resume();
    --depth_;
    for (auto& e : entries_) {
        if (e.id == id) {
            if (e.handle.done())
                e.stopped = true;
            else
                e.handle.promise().waitFrame = frame;
            break;
        }
    }
    if (depth_ == 0)
        Compact();
    return IsRunning({id}) ? RoutineHandle{id} : RoutineHandle{};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (handle.IsNone())
        return;
    for (auto& e : entries_)
        if (e.id == handle.id)
            e.stopped = true;
    if (depth_ == 0)
        Compact();
}

void RoutineScheduler::StopOwnedBy(const GameObject& object) {
    for (auto& e : entries_)
        if (e.object == &object)
            e.stopped = true;
    if (depth_ == 0)
        Compact();
}

void RoutineScheduler::StopOwnedBy(const Component& component) {
    for (auto& e : entries_)
        if (e.component == &component)
            e.stopped = true;
    if (depth_ == 0)
        Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (const auto& e : entries_)
        if (e.id == handle.id)
            return !e.stopped;
    return false;
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (const auto& e : entries_)
        n += e.stopped ? 0 : 1;
    return n;
}

void RoutineScheduler::Resume(Entry& e, uint64_t frame, bool atEndOfFrame) {
    Routine::Handle h = e.handle;
    const uint64_t id = e.id;
    h.promise().waitKind = WaitKind::None;
    ++depth_;
    h.resume();  // may push new entries: e is not used after this
    --depth_;
    for (auto& x : entries_) {
        if (x.id == id) {
            if (h.done()) {
                x.stopped = true;
            } else {
                // An end-of-frame wait filed at the end of a frame belongs to the next one.
                auto& p = h.promise();
                p.waitFrame = (atEndOfFrame && p.waitKind == WaitKind::EndOfFrame) ? frame + 1 : frame;
            }
            break;
        }
    }
}

void RoutineScheduler::Step(double delta, uint64_t frame) {
    // Only routines filed before this frame take part; ones started now wait for the next frame.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (entries_[i].stopped)
            continue;
        auto& p = entries_[i].handle.promise();
        if (p.waitFrame >= frame)
            continue;
        if (p.waitKind == WaitKind::Seconds) {
            p.waitRemaining -= delta;
            // A small tolerance so that n frames of 1/n seconds make one second.
            if (p.waitRemaining <= 1e-6)
                Resume(entries_[i], frame, false);
        } else if (p.waitKind == WaitKind::NextFrame) {
            Resume(entries_[i], frame, false);
        }
    }
    Compact();
}

void RoutineScheduler::StepEndOfFrame(uint64_t frame) {
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (entries_[i].stopped)
            continue;
        auto& p = entries_[i].handle.promise();
        if (p.waitKind == WaitKind::EndOfFrame && p.waitFrame <= frame)
            Resume(entries_[i], frame, true);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    if (depth_ > 0)
        return;
    size_t w = 0;
    for (size_t r = 0; r < entries_.size(); ++r) {
        if (entries_[r].stopped) {
            entries_[r].handle.destroy();
        } else {
            if (w != r)
                entries_[w] = entries_[r];
            ++w;
        }
    }
    entries_.resize(w);
}

}  // namespace engine
