#pragma once
// A hash map of integer or pointer keys in one array of slots, for the tables
// asked on every script call, event and tree row: a lookup is one hash and a
// short walk over neighbouring slots, where a node-based map follows a path
// of nodes spread over the heap, and an entry costs no allocation of its own.
//
// Linear probing, at most half full, so that a free slot soon ends every
// search. Deletion shifts the later entries of the probe chain back into the
// hole, so no marker is left and chains never grow with churn. A free slot
// holds a value made by default: a lookup that only wants the value reads it
// from wherever the search ended, with no test for absence.
//
// Each map stirs its keys with a value of its own: a map filled in another
// map's order (a walk over one table retiring into another) would otherwise
// receive its keys sorted by home slot, every one landing at the start of
// its smaller table, and each search walk the whole cluster. A map of ids
// that only their owner hands out, one after another (the registry's window
// ids), hashes them with one multiply and no stir (kIds): consecutive keys
// then land far apart, nearly every search ends at its home slot, and no
// other map's order reaches it.
//
// A map whose keys are never 0 (handles, which 0 never names) may say so
// (kZeroIsFree): a slot is then free when its key is 0, and holds no flag
// beside it, which for 32-bit keys and values makes a slot 8 bytes instead
// of 12.

#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace qorapi {

namespace detail {
// One count for maps of every key and value type: maps of two types meet
// too (a table's handles retired into a set).
inline std::atomic<uint32_t> g_flatMapsMade{0};
}  // namespace detail

enum class Keys { Stirred, Ids };
constexpr Keys kStirred = Keys::Stirred;
constexpr Keys kIds = Keys::Ids;

namespace detail {
template <class K, class V, bool kZeroIsFree>
struct FlatSlot {  // the key before the value: the flag then fills the key's padding
    K key{};
    bool used = false;
    V value{};
    bool Used() const { return used; }
    void Take(K k) {
        key = k;
        used = true;
    }
};
template <class K, class V>
struct FlatSlot<K, V, true> {
    K key{};
    V value{};
    bool Used() const { return key != K{}; }
    void Take(K k) { key = k; }
};
}  // namespace detail

constexpr bool kZeroIsFree = true;

template <class K, class V, Keys kKeys = kStirred, bool kZeroFree = false>
class FlatMap {
    static_assert(std::is_integral_v<K> || std::is_pointer_v<K>, "keys are integers or pointers");

public:
    FlatMap() { Rebuild(kFirstBits); }

    // The key's value, or null; valid until the map next changes.
    V* find(K key) {
        Slot& s = Probe(key);
        return s.Used() ? &s.value : nullptr;
    }
    const V* find(K key) const {
        const Slot& s = Probe(key);
        return s.Used() ? &s.value : nullptr;
    }
    // The key's value, or a value made by default when the key is absent.
    const V& get_or_default(K key) const { return Probe(key).value; }
    bool contains(K key) const { return Probe(key).Used(); }
    size_t count(K key) const { return contains(key) ? 1 : 0; }

    // Stores the value under a new key; a key present already keeps its value.
    bool insert(K key, const V& value) {
        bool added = false;
        Slot& s = Emplace(key, added);
        if (added) s.value = value;
        return added;
    }
    // The key's value, made by default when there is none.
    V& operator[](K key) {
        bool added = false;
        return Emplace(key, added).value;
    }

    bool erase(K key) {
        const size_t i = IndexOf(key);
        if (!m_slots[i].Used()) return false;
        Vacate(i);
        return true;
    }
    // Takes the key out and answers its value (nothing for an absent key).
    std::optional<V> take(K key) {
        const size_t i = IndexOf(key);
        if (!m_slots[i].Used()) return std::nullopt;
        std::optional<V> taken(std::move(m_slots[i].value));
        Vacate(i);
        return taken;
    }

    // Calls f(key, value) for every entry, in no particular order; the map
    // must not change meanwhile.
    template <class F>
    void for_each(F f) const {
        for (const Slot& s : m_slots)
            if (s.Used()) f(s.key, s.value);
    }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // The slots, and the slot where the key's search starts.
    size_t bucket_count() const { return m_slots.size(); }
    size_t bucket(K key) const { return Home(key); }
    void clear() {
        m_slots.clear();
        m_size = 0;
        Rebuild(kFirstBits);
    }

private:
    static constexpr unsigned kFirstBits = 4;  // 16 slots: a few entries never rebuild
    // Keys are hashed in a word of their own width, so that 32-bit keys cost
    // a 32-bit multiply on every platform.
    using Word = std::conditional_t<(sizeof(K) <= 4), uint32_t, uint64_t>;
    static constexpr unsigned kWordBits = sizeof(Word) * 8;

    using Slot = detail::FlatSlot<K, V, kZeroFree>;

    static Word Bits(K key) {
        if constexpr (std::is_pointer_v<K>)
            return Word(reinterpret_cast<uintptr_t>(key));
        else
            return Word(std::make_unsigned_t<K>(key));
    }
    // Fibonacci hashing: the multiply stirs every bit of the key into the
    // high bits, which pick the slot, so that aligned addresses and ids in
    // power-of-two steps spread over the table instead of crowding a few
    // slots. The map's own value goes in between two multiplies: before the
    // first it would change too few of an address's bits, after the last it
    // would only rename the slots.
    size_t Home(K key) const {
        constexpr Word kGolden =  // 2^32 / phi and 2^64 / phi, odd
            kWordBits == 32 ? Word(0x9E3779B9u) : Word(0x9E3779B97F4A7C15ull);
        if constexpr (kKeys == kIds)
            return size_t(Word(Bits(key) * kGolden) >> m_shift);
        else
            return size_t(Word((Word(Bits(key) * kGolden) ^ m_stir) * kGolden) >> m_shift);
    }
    // The slot holding the key, or the free slot that ends its search.
    const Slot& Probe(K key) const {
        for (size_t i = Home(key);; i = (i + 1) & m_mask) {
            const Slot& s = m_slots[i];
            if (!s.Used() || s.key == key) return s;
        }
    }
    Slot& Probe(K key) { return const_cast<Slot&>(static_cast<const FlatMap*>(this)->Probe(key)); }
    size_t IndexOf(K key) const { return size_t(&Probe(key) - m_slots.data()); }

    Slot& Emplace(K key, bool& added) {
        size_t i = IndexOf(key);
        if (m_slots[i].Used()) return m_slots[i];
        if constexpr (kZeroFree) assert(key != K{} && "this map's keys are never 0");
        // The table grows first while the new entry would leave it more than half full.
        if ((m_size + 1) * 2 > m_slots.size()) {
            Rebuild(m_bits + 1);
            i = FreeSlotFor(key);
        }
        m_slots[i].Take(key);
        ++m_size;
        added = true;
        return m_slots[i];
    }
    size_t FreeSlotFor(K key) const {
        size_t i = Home(key);
        while (m_slots[i].Used()) i = (i + 1) & m_mask;
        return i;
    }
    // Backward-shift deletion: each later entry of the chain whose home slot
    // does not lie between the hole and itself moves into the hole.
    void Vacate(size_t hole) {
        for (size_t j = (hole + 1) & m_mask; m_slots[j].Used(); j = (j + 1) & m_mask) {
            if (((j - Home(m_slots[j].key)) & m_mask) >= ((j - hole) & m_mask)) {
                m_slots[hole] = std::move(m_slots[j]);
                hole = j;
            }
        }
        m_slots[hole] = Slot{};
        --m_size;
    }
    void Rebuild(unsigned bits) {
        std::vector<Slot> old(size_t(1) << bits);
        old.swap(m_slots);
        m_bits = bits;
        m_shift = kWordBits - bits;
        m_mask = m_slots.size() - 1;
        for (Slot& s : old)
            if (s.Used()) m_slots[FreeSlotFor(s.key)] = std::move(s);
    }

    std::vector<Slot> m_slots;
    size_t m_size = 0;
    size_t m_mask = 0;
    unsigned m_bits = 0;
    unsigned m_shift = kWordBits;
    // This map's own: consecutive maps get values far apart in every bit.
    Word m_stir =
        Word(uint64_t(detail::g_flatMapsMade.fetch_add(1, std::memory_order_relaxed) + 1) *
             0x9E3779B97F4A7C15ull);
};

// A set of integer or pointer keys: the map with nothing stored beside a key.
template <class K>
class FlatSet {
public:
    bool contains(K key) const { return m_map.contains(key); }
    size_t count(K key) const { return m_map.count(key); }
    bool insert(K key) { return m_map.insert(key, {}); }
    bool erase(K key) { return m_map.erase(key); }
    size_t size() const { return m_map.size(); }
    bool empty() const { return m_map.empty(); }
    void clear() { m_map.clear(); }

private:
    struct Nothing {};
    FlatMap<K, Nothing> m_map;
};

}  // namespace qorapi
