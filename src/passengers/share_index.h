#pragma once
// The sharing lookups of the trip tables: a key (the values that make two
// records the same) to the valid records holding it, lowest first, and the
// free records of a table. Both answer what a scan of the table from record
// 0 would answer.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace tetsuro {

template <size_t N>
class ShareIndex {
public:
    using Key = std::array<int16_t, N>;

    void clear() { m_map.clear(); }
    void insert(const Key& k, int32_t r) {
        auto& v = m_map[k];
        v.insert(std::lower_bound(v.begin(), v.end(), r), r);
    }
    void erase(const Key& k, int32_t r) {
        auto it = m_map.find(k);
        if (it == m_map.end()) return;
        auto& v = it->second;
        auto p = std::lower_bound(v.begin(), v.end(), r);
        if (p != v.end() && *p == r) v.erase(p);
        if (v.empty()) m_map.erase(it);
    }
    // The lowest valid record with this key, or -1.
    int32_t find(const Key& k) const {
        auto it = m_map.find(k);
        return it == m_map.end() || it->second.empty() ? -1 : it->second.front();
    }

private:
    struct Hash {
        size_t operator()(const Key& k) const {
            uint64_t h = 1469598103934665603ull;
            for (int16_t v : k) {
                h ^= uint16_t(v);
                h *= 1099511628211ull;
            }
            return size_t(h ^ (h >> 29));
        }
    };
    std::unordered_map<Key, std::vector<int32_t>, Hash> m_map;
};

// One bit per record, set while the record is free.
class FreeSet {
public:
    void clear() { m_bits.clear(); }
    void resize(size_t n) { m_bits.resize((n + 63) / 64, 0); }
    void set(int32_t r, bool free) {
        const size_t w = size_t(r) >> 6;
        if (w >= m_bits.size()) m_bits.resize(w + 1, 0);
        const uint64_t b = uint64_t(1) << (r & 63);
        m_bits[w] = free ? (m_bits[w] | b) : (m_bits[w] & ~b);
    }
    // The lowest free record, or -1.
    int32_t first() const {
        for (size_t w = 0; w < m_bits.size(); ++w) {
            if (m_bits[w]) return int32_t(w * 64 + size_t(std::countr_zero(m_bits[w])));
        }
        return -1;
    }

private:
    std::vector<uint64_t> m_bits;
};

// The record an add with key k takes in a table of n records: the lowest
// valid record holding k, by the index or (literal) by a scan; -1 for none.
template <size_t N, class Valid, class KeyOf>
int32_t findShared(bool literal, const ShareIndex<N>& index, const typename ShareIndex<N>::Key& k, int32_t n,
                   Valid valid, KeyOf keyOf) {
    if (!literal) return index.find(k);
    for (int32_t r = 0; r < n; ++r)
        if (valid(r) && keyOf(r) == k) return r;
    return -1;
}

// The lowest free record of a table of n records, by the free set or
// (literal) by a scan; -1 when every record is in use.
template <class Valid>
int32_t firstFree(bool literal, const FreeSet& free, int32_t n, Valid valid) {
    if (!literal) return free.first();
    for (int32_t r = 0; r < n; ++r)
        if (!valid(r)) return r;
    return -1;
}

// A packed list unpacked over the table's list, which it must fill exactly
// (length values); the packed copy is dropped. False, the list unchanged,
// for data that does not fit.
bool unpackList(std::vector<int16_t>& packed, std::vector<int16_t>& list, size_t length);

}  // namespace tetsuro
