#pragma once
// The lazy stepper's queue of (tick, train) points, earliest first: a 4-ary
// heap of keys packed into 8 bytes (tick above, train below), so that a
// comparison is one integer compare and a sift touches few cache lines.
// The trains due at one tick come out in record order (the train is the
// key's low part), and a point pushed twice comes out twice in a row.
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
        m_keys.push_back(key);
        siftUp(m_keys.size() - 1, key);
    }

    // The hole left at the root goes down to a leaf along the smallest
    // children (picked without branches: which child is smallest is a coin
    // toss to the branch predictor), and the last key is sifted up from
    // there; it came from the bottom, so it seldom climbs far.
    void pop() {
        const uint64_t key = m_keys.back();
        m_keys.pop_back();
        const std::size_t n = m_keys.size();
        if (n == 0) return;
        uint64_t* const k = m_keys.data();
        std::size_t i = 0;
        while (true) {
            const std::size_t first = 4 * i + 1;
            std::size_t best;
            if (first + 4 <= n) {
                const std::size_t a = k[first + 1] < k[first] ? first + 1 : first;
                const std::size_t b = k[first + 3] < k[first + 2] ? first + 3 : first + 2;
                best = k[b] < k[a] ? b : a;
            } else if (first < n) {
                best = first;
                for (std::size_t c = first + 1; c < n; ++c) best = k[c] < k[best] ? c : best;
            } else {
                break;
            }
            k[i] = k[best];
            i = best;
        }
        siftUp(i, key);
    }

private:
    // Puts key into the hole at i, moving larger parents down.
    void siftUp(std::size_t i, uint64_t key) {
        uint64_t* const k = m_keys.data();
        while (i > 0) {
            const std::size_t parent = (i - 1) / 4;
            if (k[parent] <= key) break;
            k[i] = k[parent];
            i = parent;
        }
        k[i] = key;
    }

    std::vector<uint64_t> m_keys;
};

}  // namespace tetsuro
