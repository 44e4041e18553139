/*
 * get() brings type and count back into range, divides the fixed numerator by the advanced count
 * and reduces the quotient by n; permutationInto calls get(n) once per element, so a shuffle of n
 * elements uses exactly n draws.
 */
#include "support/random_source.h"

#include <utility>

#include "support/int_math.h"

namespace tetsuro {

namespace {
// count is reduced modulo this, so after the increment below the divisor is never zero.
constexpr int64_t kCountLimit = 2047;
constexpr int64_t kNumerator = 1561650090;
}  // namespace

RandomSource::RandomSource(Variant variant) : m_variant(variant) {}

void RandomSource::seed(int64_t type, int64_t count) {
    m_type = type;
    m_count = count;
}

int32_t RandomSource::get(int32_t n) {
    if (n <= 0) return 0;
    const bool shared = m_variant == Variant::Shared;
    const int64_t typeLimit = shared ? 65535 : 4095;
    // A count of 0, as after construction or reset, also takes this branch, so the first draw
    // already moves type.
    if (m_count < 1 || m_count > kCountLimit) {
        m_count = floorMod(m_count, kCountLimit);
        m_type += shared ? n : 1;
    }
    if (m_type < 0 || m_type > typeLimit) m_type = floorMod(m_type, typeLimit);
    m_count += 1;  // now 1..2048
    // Both operands are positive and below 2^31: the 32-bit division gives
    // the same quotient, faster; a power of two takes its remainder by mask.
    const uint32_t r = static_cast<uint32_t>(kNumerator - m_type) / static_cast<uint32_t>(m_count);
    m_count += n;
    const uint32_t un = static_cast<uint32_t>(n);
    // For n = 8 the mask r & 7 equals r % 8; either way the result lies in 0..n-1.
    return static_cast<int32_t>((un & (un - 1)) == 0 ? r & (un - 1) : r % un);
}

std::vector<int32_t> RandomSource::permutation(int32_t n) {
    std::vector<int32_t> a;
    permutationInto(n, a);
    return a;
}

void RandomSource::permutationInto(int32_t n, std::vector<int32_t>& a) {
    a.clear();
    if (n <= 0) return;
    a.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) a[static_cast<size_t>(i)] = i;
    for (int32_t i = 0; i < n; ++i) {
        std::swap(a[static_cast<size_t>(i)], a[static_cast<size_t>(get(n))]);
    }
}

}  // namespace tetsuro
