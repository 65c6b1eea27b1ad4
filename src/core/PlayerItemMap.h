#pragma once
// The inventory map: catalogue index -> owned count. Enumeration order matters (it is the order the
// save file lists the items in), so the map keeps the classic hash-map slot order: new keys go at
// the end, and a key added after a removal takes the most recently freed slot.
#include <optional>
#include <utility>
#include <vector>

class PlayerItemMap {
public:
    bool ContainsKey(int key) const { return Find(key) >= 0; }
    std::optional<int> Get(int key) const {
        int i = Find(key);
        if (i < 0)
            return std::nullopt;
        return slots_[static_cast<size_t>(i)].value;
    }
    int operator[](int key) const { return Get(key).value_or(0); }
    // Adds a new key; returns false (and changes nothing) when the key is already there.
    bool Add(int key, int value);
    void Set(int key, int value);  // adds or overwrites
    bool Remove(int key);
    void Clear() {
        slots_.clear();
        freeSlots_.clear();
    }
    int Count() const { return static_cast<int>(slots_.size() - freeSlots_.size()); }

    template <class Fn>
    void ForEach(Fn&& fn) const {  // fn(key, value) in enumeration order
        for (const auto& s : slots_)
            if (s.used)
                fn(s.key, s.value);
    }
    std::vector<std::pair<int, int>> Entries() const {
        std::vector<std::pair<int, int>> out;
        ForEach([&](int k, int v) { out.emplace_back(k, v); });
        return out;
    }

private:
    struct Slot {
        int key = 0;
        int value = 0;
        bool used = false;
    };
    int Find(int key) const {
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].used && slots_[i].key == key)
                return static_cast<int>(i);
        return -1;
    }
    std::vector<Slot> slots_;
    std::vector<size_t> freeSlots_;  // most recently freed last
};

inline bool PlayerItemMap::Add(int key, int value) {
    if (ContainsKey(key))
        return false;
    if (!freeSlots_.empty()) {
        size_t i = freeSlots_.back();
        freeSlots_.pop_back();
        slots_[i] = Slot{key, value, true};
    } else {
        slots_.push_back(Slot{key, value, true});
    }
    return true;
}

inline void PlayerItemMap::Set(int key, int value) {
    int i = Find(key);
    if (i >= 0)
        slots_[static_cast<size_t>(i)].value = value;
    else
        Add(key, value);
}

inline bool PlayerItemMap::Remove(int key) {
    int i = Find(key);
    if (i < 0)
        return false;
    slots_[static_cast<size_t>(i)].used = false;
    freeSlots_.push_back(static_cast<size_t>(i));
    return true;
}
