#pragma once
// A set of small non-negative integers kept as bits, with a summary word
// per 64 words, so that "the next member at or after i" costs two word
// scans however sparse the set. Used where a table is walked in index
// order looking for the rare record of one kind, and for lowest-free slots.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tetsuro {

class OrderedBits {
public:
    void clear() {
        m_bits.clear();
        m_summary.clear();
        m_count = 0;
    }
    int64_t count() const { return m_count; }
    bool empty() const { return m_count == 0; }

    bool contains(int32_t i) const {
        const size_t w = size_t(i) >> 6;
        return i >= 0 && w < m_bits.size() && (m_bits[w] >> (i & 63) & 1);
    }
    void insert(int32_t i) {
        const size_t w = size_t(i) >> 6;
        if (w >= m_bits.size()) {
            m_bits.resize(w + 1, 0);
            m_summary.resize((m_bits.size() + 63) >> 6, 0);
        }
        const uint64_t b = uint64_t(1) << (i & 63);
        if (m_bits[w] & b) return;
        m_bits[w] |= b;
        m_summary[w >> 6] |= uint64_t(1) << (w & 63);
        ++m_count;
    }
    void erase(int32_t i) {
        const size_t w = size_t(i) >> 6;
        if (i < 0 || w >= m_bits.size()) return;
        const uint64_t b = uint64_t(1) << (i & 63);
        if (!(m_bits[w] & b)) return;
        m_bits[w] &= ~b;
        if (!m_bits[w]) m_summary[w >> 6] &= ~(uint64_t(1) << (w & 63));
        --m_count;
    }
    void set(int32_t i, bool on) { on ? insert(i) : erase(i); }

    // The smallest member >= i, or -1.
    int32_t nextFrom(int32_t i) const {
        if (i < 0) i = 0;
        size_t w = size_t(i) >> 6;
        if (w >= m_bits.size()) return -1;
        const uint64_t here = m_bits[w] & (~uint64_t(0) << (i & 63));
        if (here) return int32_t(w * 64 + size_t(std::countr_zero(here)));
        // The next non-empty word through the summary.
        size_t s = (w + 1) >> 6;
        if (s >= m_summary.size()) return -1;
        uint64_t sw = ((w + 1) & 63) ? m_summary[s] & (~uint64_t(0) << ((w + 1) & 63)) : m_summary[s];
        while (!sw) {
            if (++s >= m_summary.size()) return -1;
            sw = m_summary[s];
        }
        w = s * 64 + size_t(std::countr_zero(sw));
        return int32_t(w * 64 + size_t(std::countr_zero(m_bits[w])));
    }
    // The smallest member >= i, else the smallest member; -1 when empty.
    int32_t nextWrapping(int32_t i) const {
        const int32_t n = nextFrom(i);
        return n >= 0 ? n : nextFrom(0);
    }
    int32_t first() const { return nextFrom(0); }

private:
    std::vector<uint64_t> m_bits;
    std::vector<uint64_t> m_summary;
    int64_t m_count = 0;
};

}  // namespace tetsuro
