#pragma once
// The lazy stepper's queue of (tick, train) points, earliest first: a 4-ary
// heap of keys packed into 8 bytes (tick above, train below), so that a
// comparison is one integer compare and a sift touches few cache lines.
// Ties between trains at one tick come out in any order; the stepper sorts
// the trains due at a tick itself.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tetsuro {

class TickQueue {
public:
    static constexpr int kTrainBits = 20;
    static constexpr int64_t kMaxTrains = int64_t{1} << kTrainBits;
    // Ticks at or past this are never pushed (the caller treats them as never).
    static constexpr int64_t kMaxTick = int64_t{1} << (63 - kTrainBits);

    bool empty() const { return m_keys.empty(); }
    std::size_t size() const { return m_keys.size(); }
    void clear() { m_keys.clear(); }
    int64_t topTick() const { return static_cast<int64_t>(m_keys.front() >> kTrainBits); }
    int32_t topTrain() const { return static_cast<int32_t>(m_keys.front() & (kMaxTrains - 1)); }

    // tick in [0, kMaxTick), ti in [0, kMaxTrains).
    void push(int64_t tick, int32_t ti) {
        const uint64_t key = (static_cast<uint64_t>(tick) << kTrainBits) | static_cast<uint64_t>(ti);
        std::size_t i = m_keys.size();
        m_keys.push_back(key);
        while (i > 0) {
            const std::size_t parent = (i - 1) / 4;
            if (m_keys[parent] <= key) break;
            m_keys[i] = m_keys[parent];
            i = parent;
        }
        m_keys[i] = key;
    }

    void pop() {
        const uint64_t key = m_keys.back();
        m_keys.pop_back();
        const std::size_t n = m_keys.size();
        if (n == 0) return;
        std::size_t i = 0;
        while (true) {
            const std::size_t first = 4 * i + 1;
            if (first >= n) break;
            const std::size_t last = first + 4 < n ? first + 4 : n;
            std::size_t best = first;
            for (std::size_t c = first + 1; c < last; ++c) {
                if (m_keys[c] < m_keys[best]) best = c;
            }
            if (m_keys[best] >= key) break;
            m_keys[i] = m_keys[best];
            i = best;
        }
        m_keys[i] = key;
    }

private:
    std::vector<uint64_t> m_keys;
};

}  // namespace tetsuro
