#pragma once
// A hash from a mesh (my, mx) to one record number. Open addressing with
// linear probing and backward-shift deletion: no tombstones, so lookups
// stay short however many buildings come and go. A dense per-mesh array
// would cost 4 bytes for every mesh of the largest map.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tetsuro {

class MeshHash {
public:
    void clear() {
        m_keys.clear();
        m_vals.clear();
        m_size = 0;
    }
    int64_t size() const { return m_size; }

    // The record at the mesh, -1 when none.
    int32_t find(int32_t my, int32_t mx) const {
        if (m_keys.empty()) return -1;
        const uint32_t k = key(my, mx);
        for (size_t i = slot(k);; i = (i + 1) & mask()) {
            if (m_keys[i] == kEmpty) return -1;
            if (m_keys[i] == k) return m_vals[i];
        }
    }
    // Sets the mesh's record (replacing any).
    void put(int32_t my, int32_t mx, int32_t v) {
        if ((m_size + 1) * 2 > int64_t(m_keys.size())) grow();
        const uint32_t k = key(my, mx);
        size_t i = slot(k);
        for (; m_keys[i] != kEmpty; i = (i + 1) & mask()) {
            if (m_keys[i] == k) {
                m_vals[i] = v;
                return;
            }
        }
        m_keys[i] = k;
        m_vals[i] = v;
        ++m_size;
    }
    void erase(int32_t my, int32_t mx) {
        if (m_keys.empty()) return;
        const uint32_t k = key(my, mx);
        size_t i = slot(k);
        while (m_keys[i] != k) {
            if (m_keys[i] == kEmpty) return;
            i = (i + 1) & mask();
        }
        // Shift back the entries of the run that hashed at or before the hole.
        for (size_t j = (i + 1) & mask();; j = (j + 1) & mask()) {
            if (m_keys[j] == kEmpty) break;
            const size_t home = slot(m_keys[j]);
            const bool movable = i <= j ? (home <= i || home > j) : (home <= i && home > j);
            if (movable) {
                m_keys[i] = m_keys[j];
                m_vals[i] = m_vals[j];
                i = j;
            }
        }
        m_keys[i] = kEmpty;
        --m_size;
    }

private:
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
    static uint32_t key(int32_t my, int32_t mx) { return (uint32_t(uint16_t(my)) << 16) | uint16_t(mx); }
    size_t mask() const { return m_keys.size() - 1; }
    size_t slot(uint32_t k) const { return size_t((uint64_t(k) * 0x9E3779B97F4A7C15ull) >> 32) & mask(); }
    void grow() {
        std::vector<uint32_t> keys(m_keys.empty() ? 64 : m_keys.size() * 2, kEmpty);
        std::vector<int32_t> vals(keys.size(), -1);
        keys.swap(m_keys);
        vals.swap(m_vals);
        m_size = 0;
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] != kEmpty) put(int32_t(keys[i] >> 16), int32_t(keys[i] & 0xFFFF), vals[i]);
    }

    std::vector<uint32_t> m_keys;
    std::vector<int32_t> m_vals;
    int64_t m_size = 0;
};

}  // namespace tetsuro
