#pragma once
// Two clocks in nanoseconds, and scopes that add their duration to a counter:
// the monotonic clock is cheap enough to wrap work called many times a game
// hour; this thread's processor time is the one a shared machine does not
// inflate, but each read costs a system call.
#include <chrono>
#include <cstdint>
#include <ctime>

namespace tetsuro {

inline int64_t monotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline int64_t threadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Adds the time of its scope by Clock to *ns, when ns is not null.
template <int64_t (*Clock)()>
class ScopeTimer {
public:
    explicit ScopeTimer(int64_t* ns) : m_ns(ns), m_t0(ns ? Clock() : 0) {}
    ~ScopeTimer() {
        if (m_ns) *m_ns += Clock() - m_t0;
    }
    ScopeTimer(const ScopeTimer&) = delete;
    ScopeTimer& operator=(const ScopeTimer&) = delete;

private:
    int64_t* m_ns;
    int64_t m_t0;
};

using ScopedNs = ScopeTimer<monotonicNs>;
using ScopedCpuNs = ScopeTimer<threadCpuNs>;

}  // namespace tetsuro
