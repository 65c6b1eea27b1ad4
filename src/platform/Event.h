#pragma once
// An event is an ordered list of no-argument callbacks bound to an object and one of its member
// functions. Every subscription change builds a new list and swaps it in, so a raise that is under way
// keeps calling exactly the list it started with, whatever its callbacks subscribe or unsubscribe.
// Raising copies one shared pointer and allocates nothing. When no raise holds the list, a change is
// made in place instead (nobody can observe the difference), so pooled objects that subscribe and
// unsubscribe as they come and go do not allocate once the list has grown to its working size.
// The list holds plain pointers: a subscriber unsubscribes before it goes (the game's rule for when is
// written at its hub's events, in core/GameEvents.h).
#include <memory>
#include <vector>

namespace engine {

class Event {
public:
    // Appends obj->*Method to the list.
    template <auto Method, class T>
    void Subscribe(T* obj) {
        Entry e{static_cast<void*>(obj), &Thunk<Method, T>};
        Writable().push_back(e);
    }

    // Removes the most recently added entry naming the same object and member function; does nothing
    // when there is none.
    template <auto Method, class T>
    void Unsubscribe(T* obj) {
        if (!list_)
            return;
        const void* o = static_cast<void*>(obj);
        auto thunk = &Thunk<Method, T>;
        for (size_t i = list_->size(); i-- > 0;) {
            if ((*list_)[i].obj == o && (*list_)[i].call == thunk) {
                auto& list = Writable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    template <auto Method, class T>
    bool IsSubscribed(T* obj) const {
        if (!list_)
            return false;
        for (const auto& e : *list_)
            if (e.obj == static_cast<void*>(obj) && e.call == &Thunk<Method, T>)
                return true;
        return false;
    }

    void Raise() const {
        auto snapshot = list_;  // keeps the list alive even if a callback replaces list_
        if (!snapshot)
            return;
        for (const auto& e : *snapshot)
            e.call(e.obj);
    }

    size_t Count() const { return list_ ? list_->size() : 0; }
    void Clear() { list_.reset(); }

private:
    struct Entry {
        void* obj;
        void (*call)(void*);
    };
    // The list to change: this event's own when no raise is iterating it, otherwise a fresh copy
    // that replaces it (the raise keeps the old one alive until it ends).
    std::vector<Entry>& Writable() {
        if (!list_)
            list_ = std::make_shared<std::vector<Entry>>();
        else if (list_.use_count() > 1)
            list_ = std::make_shared<std::vector<Entry>>(*list_);
        return *list_;
    }

    template <auto Method, class T>
    static void Thunk(void* p) {
        (static_cast<T*>(p)->*Method)();
    }

    std::shared_ptr<std::vector<Entry>> list_;
};

}  // namespace engine
