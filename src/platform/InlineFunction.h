/*
 * Type-erases a callable: the constructor builds it inside storage_ and points ops_ at a static
 * table of functions for its type, through which calls, copies, moves and destruction then go. A
 * null ops_ means empty, and storage_ then holds no live object. Assignment destroys the old
 * callable before it takes over the new one.
 */
#pragma once
// A callable with fixed inline storage: tween callbacks and button bindings are created in hot paths,
// so they must never reach the heap. A callable that does not fit fails to compile.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Capacity = 48>
class InlineFunction;

template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}

    // The constraint keeps a non-const InlineFunction lvalue from matching this template better
    // than the copy constructor and being wrapped as a callable itself.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InlineFunction>>>
    InlineFunction(F&& f) {  // NOLINT: implicit like std::function
        using Fn = std::decay_t<F>;
        static_assert(sizeof(Fn) <= Capacity, "callable too large for InlineFunction: capture less");
        static_assert(alignof(Fn) <= alignof(std::max_align_t));
        // Moves run inside noexcept members, where a throwing move would end the program.
        static_assert(std::is_nothrow_move_constructible_v<Fn>);
        new (storage_) Fn(std::forward<F>(f));
        ops_ = &OpsFor<Fn>::ops;
    }

    InlineFunction(const InlineFunction& o) { CopyFrom(o); }
    InlineFunction(InlineFunction&& o) noexcept { MoveFrom(o); }
    InlineFunction& operator=(const InlineFunction& o) {
        if (this != &o) {
            Reset();
            CopyFrom(o);
        }
        return *this;
    }
    InlineFunction& operator=(InlineFunction&& o) noexcept {
        // Without this check Reset would destroy the very callable about to be moved.
        if (this != &o) {
            Reset();
            MoveFrom(o);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    ~InlineFunction() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    // The object must not be empty, so test it with operator bool first. The const_cast lets a
    // const object run a callable that changes its own captures.
    R operator()(Args... args) const {
        return ops_->call(const_cast<void*>(static_cast<const void*>(storage_)), std::forward<Args>(args)...);
    }

    void Reset() {
        if (ops_) {
            ops_->destroy(storage_);
            ops_ = nullptr;
        }
    }

private:
    struct Ops {
        R (*call)(void*, Args&&...);
        void (*copy)(void* dst, const void* src);
        void (*move)(void* dst, void* src);
        void (*destroy)(void*);
    };
    template <class Fn>
    struct OpsFor {
        static R Call(void* p, Args&&... a) { return (*static_cast<Fn*>(p))(std::forward<Args>(a)...); }
        static void Copy(void* d, const void* s) {
            if constexpr (std::is_copy_constructible_v<Fn>)
                new (d) Fn(*static_cast<const Fn*>(s));
        }
        static void Move(void* d, void* s) { new (d) Fn(std::move(*static_cast<Fn*>(s))); }
        static void Destroy(void* p) { static_cast<Fn*>(p)->~Fn(); }
        static constexpr Ops ops{&Call, &Copy, &Move, &Destroy};
    };
    void CopyFrom(const InlineFunction& o) {
        if (o.ops_) {
            o.ops_->copy(storage_, o.storage_);
            // Set after the copy: if the callable's copy constructor throws, this object stays
            // empty and destroys nothing.
            ops_ = o.ops_;
        }
    }
    // Leaves the source empty: its callable is moved from, then destroyed by Reset.
    void MoveFrom(InlineFunction& o) {
        if (o.ops_) {
            o.ops_->move(storage_, o.storage_);
            ops_ = o.ops_;
            o.Reset();
        }
    }

    alignas(std::max_align_t) unsigned char storage_[Capacity]{};
    const Ops* ops_ = nullptr;
};

using Action = InlineFunction<void()>;

}  // namespace engine
