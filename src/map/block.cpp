/*
 * Keeps the per-block tables of the city grid: the land value words, four travel counters, house
 * and office points, and a pool of destination lists that a block joins on its first write. init
 * sizes every array and reset frees them all. Counter writes list the block as active, so
 * restore() decays only listed blocks; after init, a load or a grow the all-active flag makes the
 * next restore sweep every block once and build that list. Points carry a bitset of blocks with
 * nonzero points, kept in step by notePoints on every write. compress/decompress pack the tables
 * for saving, and prepareGrow/commitGrow resize them in two steps.
 */
#include "map/block.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <span>

#include "map/land_codes.h"
#include "map/map.h"
#include "support/int_math.h"
#include "support/run_length.h"

namespace tetsuro {

namespace {

template <class T>
void release(std::vector<T>& v) {
    // Swapping with an empty vector frees the capacity, which clear() would keep.
    std::vector<T>().swap(v);
}

// Saturates to the 16-bit range: 40000 becomes 32767 and -40000 becomes -32768.
int16_t clampWord(int64_t v) { return int16_t(std::clamp<int64_t>(v, -32768, Block::kCounterMax)); }

// One hour of decay of one counter with the block's points p. For 16-bit c
// and p the result lies in -32768..32767, so 16-bit lanes cannot overflow.
inline int16_t decay(int16_t c, int32_t p) {
    // -1 marks a spent counter, and it stays -1 whatever the points.
    if (c == -1) return c;
    // Example: c = 100 and p = 64 give 100 - 3 - 2 - 1 = 94. c = 0 and p = 0 give -1, so an idle
    // counter is spent after one hour. The shifts of negative values are arithmetic, so c = -5
    // gives -5 + 1 - 0 - 1 = -5, which is then raised to -1.
    const int32_t v = int32_t(c) - (int32_t(c) >> 5) - (p >> 5) - 1;
    return int16_t(std::max(v, -1));
}

// Decays the four counters of a block; true while any is not spent.
inline bool decayBlock(int16_t* c, const int16_t* points) {
    // House points drive the two home counters (0 and 1), and office points drive the two office
    // counters (2 and 3).
    const int32_t hp = points[0], op = points[1];
    c[0] = decay(c[0], hp);
    c[1] = decay(c[1], hp);
    c[2] = decay(c[2], op);
    c[3] = decay(c[3], op);
    // The AND of four 16-bit words has all bits set only when each of them is -1.
    return (c[0] & c[1] & c[2] & c[3]) != -1;
}

#if defined(__GNUC__)
// Two blocks at a time in 16-bit lanes: the whole-table pass after a new map
// or a load visits 25 million blocks on the largest map.
typedef int16_t Lanes8 __attribute__((vector_size(16)));

// Decays blocks i and i + 1; bit 0 / bit 1 of the result: still live.
inline unsigned decayTwoBlocks(int16_t* c, const int16_t* points) {
    // Eight lanes hold blocks i and i + 1, four counters each; memcpy sidesteps alignment and
    // aliasing rules.
    Lanes8 v;
    std::memcpy(&v, c, sizeof v);
    // points holds hp, op of block i and then hp, op of block i + 1. Each value is repeated so
    // that lanes 0-1 and 4-5 (home) get house points and lanes 2-3 and 6-7 (office) get office
    // points.
    const Lanes8 p = {points[0], points[0], points[1], points[1], points[2], points[2], points[3], points[3]};
    const Lanes8 spent = {-1, -1, -1, -1, -1, -1, -1, -1};
    // The same formula as decay(), lane by lane; GCC shifts signed lanes arithmetically.
    Lanes8 d = v - (v >> 5) - (p >> 5) - 1;
    // The floor at -1, like the std::max in decay().
    d = d < spent ? spent : d;
    // Lanes that were already -1 stay -1, as in the early return of decay().
    d = v == spent ? spent : d;
    std::memcpy(c, &d, sizeof d);
    uint64_t lo, hi;
    // lo holds block i's four counters and hi block i + 1's; a word of all ones means all four are
    // -1.
    std::memcpy(&lo, c, 8);
    std::memcpy(&hi, c + 4, 8);
    return unsigned(lo != ~uint64_t(0)) | unsigned(hi != ~uint64_t(0)) << 1;
}
#endif

}  // namespace

void Block::reset() {
    // The land value words disappear, so the stamp moves.
    valueChanged();
    m_iBY = m_iBX = 0;
    release(m_swLV.vec());
    release(m_sw.vec());
    release(m_swaValue.vec());
    release(s_destPages.vec());
    release(s_destPool.vec());
    freeCompressArea();
    release(s_activeBits.vec());
    release(s_active.vec());
    release(s_pointsBits.vec());
    // With no blocks, the flag only makes the next restore after an init sweep the whole new
    // table.
    s_allActive = true;
}

bool Block::init(int32_t by, int32_t bx) {
    // Clearing first means a rejected or failed init leaves no blocks at all.
    reset();
    if (by < 0 || bx < 0) return false;
    const std::size_t n = std::size_t(by) * std::size_t(bx);
    // Block numbers are int32_t, so a table with more than INT32_MAX blocks is refused.
    if (n > std::size_t(INT32_MAX)) return false;
    try {
        m_swLV.assign(n, 0);
        m_sw.assign(n * 4, 0);
        m_swaValue.assign(n * 2, 0);
        // One entry per 1024 blocks, plus one: n = 2048 gives 3 entries. Pages stay empty until a
        // block in them joins the pool.
        s_destPages.resize((n >> kPageShift) + 1);
        // One bit per block, rounded up to whole words: n = 100 takes 2 words.
        s_activeBits.assign((n + 63) / 64, 0);
        s_pointsBits.assign((n + 63) / 64, 0);
    } catch (const std::bad_alloc&) {
        // Frees whatever was allocated before the failure.
        reset();
        return false;
    }
    // The sides are set only after every array exists, so size() and m_iBX/m_iBY agree.
    m_iBY = by;
    m_iBX = bx;
    valueChanged();
    return true;
}

void Block::init_d() {
    // Every page emptied makes slotOf() return -1 for each block; the page vector keeps its
    // length.
    for (auto& page : s_destPages) release(page);
    release(s_destPool.vec());
}

// ---- land value -------------------------------------------------------------------

void Block::setLandValue(int32_t n, int32_t v) {
    if (isValid(n)) {
        // Out-of-range block numbers are ignored; the value is saturated to 16 bits.
        m_swLV[std::size_t(n)] = clampWord(v);
        valueChanged();
    }
}

void Block::orLandValue(int32_t n, int32_t v) {
    if (isValid(n)) {
        // Only the low 16 bits of v take part, through the int16_t cast.
        m_swLV[std::size_t(n)] = int16_t(m_swLV[std::size_t(n)] | int16_t(v));
        valueChanged();
    }
}

// ---- counters -----------------------------------------------------------------------

void Block::markActive(int32_t n) {
    // While every block counts as active, restore() visits them all anyway, so nothing needs
    // listing.
    if (s_allActive) return;
    uint64_t& word = s_activeBits[std::size_t(n) >> 6];
    const uint64_t bit = uint64_t(1) << (n & 63);
    // The bit makes each block enter s_active at most once between restores.
    if (word & bit) return;
    word |= bit;
    s_active.push_back(n);
}

void Block::addCounter(int32_t n, int32_t which, int32_t v) {
    if (!isValid(n)) return;
    // which comes from the public wrappers as 0..3.
    int16_t& c = m_sw[std::size_t(n) * 4 + std::size_t(which)];
    // The sum is formed in 64 bits before saturating: 32000 + 1000 stores 32767.
    c = clampWord(int64_t(c) + v);
    // Even a decrease lists the block, because the counter may still be above -1.
    markActive(n);
}

void Block::setCounter(int32_t n, int32_t which, int32_t v) {
    if (!isValid(n) || which < 0 || which > 3) return;
    m_sw[std::size_t(n) * 4 + std::size_t(which)] = clampWord(v);
    markActive(n);
}

void Block::clearActivity(bool allActive) {
    // Every set bit belongs to a listed block, so zeroing the whole word of each listed block
    // clears the bitset.
    for (int32_t n : s_active) s_activeBits[std::size_t(n) >> 6] = 0;
    s_active.clear();
    s_allActive = allActive;
}

int64_t Block::activeCount() { return s_allActive ? int64_t(size()) : int64_t(s_active.size()); }

void Block::restore() {
    int16_t* c = m_sw.data();
    const int16_t* p = m_swaValue.data();
    if (s_allActive) {
        // First hour after init or a load: every block once, listing the
        // ones that stay live.
        s_allActive = false;
        const int32_t n = size();
        auto list = [](int32_t i) {
            s_activeBits[std::size_t(i) >> 6] |= uint64_t(1) << (i & 63);
            s_active.push_back(i);
        };
        int32_t i = 0;
#if defined(__GNUC__)
        // Pairs go through the vector path and any odd last block through the scalar one: with 5
        // blocks, (0,1) and (2,3) are vector and 4 is scalar. Other compilers use only the scalar
        // loop.
        for (; i + 2 <= n; i += 2) {
            // Counters are 4 per block and points 2 per block, which gives the two offsets.
            const unsigned live = decayTwoBlocks(c + std::size_t(i) * 4, p + std::size_t(i) * 2);
            if (live & 1) list(i);
            if (live & 2) list(i + 1);
        }
#endif
        for (; i < n; ++i)
            if (decayBlock(c + std::size_t(i) * 4, p + std::size_t(i) * 2)) list(i);
        return;
    }
    // The list is compacted in place and keeps the order of the survivors. A spent block loses its
    // bit so that markActive can list it again on its next write.
    std::size_t kept = 0;
    for (std::size_t k = 0; k < s_active.size(); ++k) {
        const int32_t i = s_active[k];
        if (decayBlock(c + std::size_t(i) * 4, p + std::size_t(i) * 2)) {
            s_active[kept++] = i;
        } else {
            s_activeBits[std::size_t(i) >> 6] &= ~(uint64_t(1) << (i & 63));
        }
    }
    s_active.resize(kept);
}

// ---- points -------------------------------------------------------------------------

void Block::notePoints(int32_t n) {
    // The bit is set when either point sum is nonzero, negative sums included.
    uint64_t& word = s_pointsBits[std::size_t(n) >> 6];
    const uint64_t bit = uint64_t(1) << (n & 63);
    if (m_swaValue[std::size_t(n) * 2] != 0 || m_swaValue[std::size_t(n) * 2 + 1] != 0) word |= bit;
    else word &= ~bit;
}

void Block::rebuildPointsBits() {
    // The bitset is resized to the current block count before every block is looked at again.
    s_pointsBits.assign((std::size_t(size()) + 63) / 64, 0);
    for (int32_t n = 0; n < size(); ++n) notePoints(n);
}

bool Block::pointsBitsAgree() {
    // Checks the size, then each block's bit against its points, then that the padding bits past
    // the last block are all clear.
    if (s_pointsBits.size() != (std::size_t(size()) + 63) / 64) return false;
    for (int32_t n = 0; n < size(); ++n) {
        const bool has = m_swaValue[std::size_t(n) * 2] != 0 || m_swaValue[std::size_t(n) * 2 + 1] != 0;
        if (has != bool(s_pointsBits[std::size_t(n) >> 6] >> (n & 63) & 1)) return false;
    }
    for (std::size_t n = std::size_t(size()); n < s_pointsBits.size() * 64; ++n)
        if (s_pointsBits[n >> 6] >> (n & 63) & 1) return false;
    return true;
}

void Block::addHP(int32_t n, int32_t v) {
    if (!isValid(n)) return;
    // Saturating add, as for the counters, then the bit is updated.
    m_swaValue[std::size_t(n) * 2] = clampWord(int64_t(m_swaValue[std::size_t(n) * 2]) + v);
    notePoints(n);
}

void Block::addOP(int32_t n, int32_t v) {
    if (!isValid(n)) return;
    m_swaValue[std::size_t(n) * 2 + 1] = clampWord(int64_t(m_swaValue[std::size_t(n) * 2 + 1]) + v);
    notePoints(n);
}

void Block::recomputePoints() {
    // Everything is zeroed first, so an early return leaves blocks without points.
    std::fill(m_swaValue.begin(), m_swaValue.end(), int16_t(0));
    std::fill(s_pointsBits.begin(), s_pointsBits.end(), uint64_t(0));
    const int32_t bms = Map::m_bms;
    if (bms < 1) return;
    // Points are summed per block row in 32 bits, then stored once.
    std::vector<int32_t> row(std::size_t(m_iBX) * 2);
    // Sums are collected for a whole row of blocks in 32 bits and saturated once as they are
    // stored, so a running total never wraps.
    for (int32_t by = 0; by < m_iBY; ++by) {
        std::fill(row.begin(), row.end(), 0);
        // The last block row can cover fewer mesh rows: m_my = 10 and bms = 4 give block row 2 the
        // mesh rows 8 and 9.
        const int32_t y1 = std::min(Map::m_my.get(), (by + 1) * bms);
        for (int32_t my = by * bms; my < y1; ++my) {
            // typ points at the first mesh of row my.
            const int8_t* typ = Map::m_aTyp.data() + Map::meshIndex(my, 0);
            for (int32_t bx = 0; bx < m_iBX; ++bx) {
                // The last block column is clipped to the map width in the same way.
                const int32_t x0 = bx * bms, x1 = std::min(Map::m_mx.get(), x0 + bms);
                int32_t hp = 0, op = 0;
                for (int32_t mx = x0; mx < x1; ++mx) {
                    hp += LandCodes::housePoints(typ[mx]);
                    op += LandCodes::officePoints(typ[mx]);
                }
                row[std::size_t(bx) * 2] += hp;
                row[std::size_t(bx) * 2 + 1] += op;
            }
        }
        // Block (by, 0) starts at by x m_iBX x 2 in m_swaValue.
        int16_t* dst = m_swaValue.data() + std::size_t(by) * std::size_t(m_iBX) * 2;
        for (std::size_t i = 0; i < row.size(); ++i) dst[i] = clampWord(row[i]);
        // Bits are set only after the row is stored, since notePoints reads m_swaValue.
        for (int32_t bx = 0; bx < m_iBX; ++bx) notePoints(by * m_iBX + bx);
    }
}

// ---- destinations ----------------------------------------------------------------------

const Block::Destinations* Block::findDestinations(int32_t n) {
    // Looks up without creating: null for a bad number or for a block with no record.
    if (!isValid(n)) return nullptr;
    const int32_t slot = slotOf(n);
    return slot < 0 ? nullptr : &s_destPool[std::size_t(slot)];
}

Block::Destinations* Block::destinations(int32_t n) {
    if (!isValid(n)) return nullptr;
    auto& page = s_destPages[std::size_t(n) >> kPageShift];
    // A page is created on first use with every slot -1.
    if (page.empty()) page.assign(std::size_t(1) << kPageShift, -1);
    int32_t& slot = page[std::size_t(n) & ((1u << kPageShift) - 1)];
    if (slot < 0) {
        // The new record goes at the end of the pool, so pool order is join order. Pointers into
        // s_destPool can move when a later call adds a record.
        slot = int32_t(s_destPool.size());
        s_destPool.emplace_back().block = n;
    }
    return &s_destPool[std::size_t(slot)];
}

void Block::addDestination(int32_t n, int32_t t, int32_t d) {
    if (!isValid(n)) return;
    // t = 0 means the home list; any other t means the office list.
    const int32_t k = t == 0 ? 0 : 1;
    if (const Destinations* r = findDestinations(n)) {
        // A full list (no -1 entry) returns here without creating a record.
        if (std::find(r->list[k].begin(), r->list[k].end(), -1) == r->list[k].end()) return;
    }
    // A block without a record joins the pool here, and d goes into the first -1 entry of its
    // list.
    auto& list = destinations(n)->list[k];
    *std::find(list.begin(), list.end(), -1) = d;
}

int32_t Block::getDI(int32_t n, int32_t t) {
    // Creates the record when it is missing, so this call alone makes a block join the pool; 0 for
    // a bad number.
    Destinations* r = destinations(n);
    if (!r) return 0;
    int8_t& pos = r->pos[t == 0 ? 0 : 1];
    const int32_t i = pos;
    // Returns the old position and moves it on modulo 8: position 7 returns 7 and leaves 0.
    pos = int8_t((pos + 1) % kDestinations);
    return i;
}

int32_t Block::getDestinationIdx(int32_t n, int32_t t) {
    const Destinations* r = findDestinations(n);
    // Read-only: a block without a record reports 0 and does not join.
    return r ? r->pos[t == 0 ? 0 : 1] : 0;
}

void Block::setDestination(int32_t n, int32_t t, int32_t d) {
    if (!isValid(n)) return;
    const int32_t k = t == 0 ? 0 : 1;
    // k is already 0 or 1, so getDI picks the same list.
    const int32_t i = getDI(n, k);
    Destinations* r = destinations(n);
    r->list[k][std::size_t(i)] = d;
    // Example: position 3 with d = 5 writes entry 3 and ends at 5, since getDI advanced once and
    // this line a second time. d = -1 writes entry 3 and ends at 4.
    if (d >= 0) r->pos[k] = int8_t((r->pos[k] + 1) % kDestinations);
}

int32_t Block::getDestination(int32_t n, int32_t t) {
    const Destinations* found = findDestinations(n);
    // A block without a record gives -1 and is not made to join.
    if (!found) return -1;
    Destinations* r = destinations(n);
    const int32_t k = t == 0 ? 0 : 1;
    const int32_t d = r->list[k][std::size_t(r->pos[k])];
    // An empty entry does not move the position, so the same -1 comes back until that entry is
    // filled.
    if (d >= 0) r->pos[k] = int8_t((r->pos[k] + 1) % kDestinations);
    return d;
}

int32_t Block::peekDestination(int32_t n, int32_t t, int32_t i) {
    const Destinations* r = findDestinations(n);
    // Also -1 for a bad index or a block without lists.
    if (!r || i < 0 || i >= kDestinations) return -1;
    return r->list[t == 0 ? 0 : 1][std::size_t(i)];
}

void Block::delDestination(int32_t di) {
    // Entries equal to di become -1 in both lists of every record; the positions do not move.
    for (Destinations& r : s_destPool)
        for (auto& list : r.list) std::replace(list.begin(), list.end(), di, -1);
}

void Block::delDestination(int32_t n, int32_t di) {
    // Checking first keeps a block without lists out of the pool.
    if (!findDestinations(n)) return;
    for (auto& list : destinations(n)->list) std::replace(list.begin(), list.end(), di, -1);
}

// ---- packing ----------------------------------------------------------------------------

void Block::compress() {
    // Two positions per block, 0 for blocks without a record. Points and list entries are not
    // packed.
    std::vector<int8_t> pos(std::size_t(size()) * 2, 0);
    for (const Destinations& r : s_destPool) {
        pos[std::size_t(r.block) * 2] = r.pos[0];
        pos[std::size_t(r.block) * 2 + 1] = r.pos[1];
    }
    m_sbC = VelJLib::compressSB(pos);
    m_swC = VelJLib::compressSW(m_sw);
    m_swLVC = VelJLib::compressSW(m_swLV);
}

void Block::decompress() {
    // The land value words are about to change, so the stamp moves first.
    valueChanged();
    try {
        const std::vector<int8_t> pos = VelJLib::decompressSB(m_sbC, std::size_t(size()) * 2);
        // Counters and land values are unpacked into the arrays at their current size, which must
        // already be the saved size.
        VelJLib::decompressSW(m_swC, std::span<int16_t>(m_sw));
        VelJLib::decompressSW(m_swLVC, std::span<int16_t>(m_swLV));
        // The pool is emptied. Only blocks with a nonzero saved position get a record again, with
        // empty lists.
        init_d();
        for (int32_t n = 0; n < size(); ++n) {
            const int8_t h = pos[std::size_t(n) * 2], o = pos[std::size_t(n) * 2 + 1];
            if (h == 0 && o == 0) continue;
            Destinations* r = destinations(n);
            // floorMod puts any saved byte into 0..7: -1 becomes 7 and 9 becomes 1.
            r->pos[0] = int8_t(floorMod<int32_t>(h, kDestinations));
            r->pos[1] = int8_t(floorMod<int32_t>(o, kDestinations));
        }
    } catch (...) {
        // On any failure the table is rebuilt fresh at the same size, or emptied when that cannot
        // be allocated, and the exception goes on to the caller.
        const int32_t by = m_iBY, bx = m_iBX;
        if (!init(by, bx)) reset();
        throw;
    }
    freeCompressArea();
    // Counters came from the save, so the next restore sweeps every block.
    clearActivity(true);
}

void Block::freeCompressArea() {
    release(m_sbC.vec());
    release(m_swC.vec());
    release(m_swLVC.vec());
}

// ---- growing ---------------------------------------------------------------------------

bool Block::prepareGrow(int32_t by, int32_t bx, Grown& g) {
    // The table can only grow. All allocation goes into g, so the current table is untouched until
    // commitGrow.
    if (by < m_iBY || bx < m_iBX) return false;
    const std::size_t n = std::size_t(by) * std::size_t(bx);
    if (n > std::size_t(INT32_MAX)) return false;
    try {
        g.lv.assign(n, 0);
        g.sw.assign(n * 4, 0);
        g.value.assign(n * 2, 0);
        // Every pool record moves to its block's new number.
        g.destPages.resize((n >> kPageShift) + 1);
        for (std::size_t k = 0; k < s_destPool.size(); ++k) {
            const int32_t old = s_destPool[k].block;
            // Old block by_old x m_iBX + bx_old becomes by_old x bx + bx_old: with m_iBX = 3 and
            // bx = 5, block 7 (row 2, column 1) becomes 11.
            const std::size_t moved = std::size_t(old / m_iBX) * std::size_t(bx) + std::size_t(old % m_iBX);
            auto& page = g.destPages[moved >> kPageShift];
            if (page.empty()) page.assign(std::size_t(1) << kPageShift, -1);
            // The pages hold pool indices, so the pool must not change between prepare and commit.
            page[moved & ((1u << kPageShift) - 1)] = int32_t(k);
        }
        g.activeBits.assign((n + 63) / 64, 0);
    } catch (const std::bad_alloc&) {
        // Drops the partial allocations.
        g = Grown{};
        return false;
    }
    g.by = by;
    g.bx = bx;
    // Each old row is copied to the start of its wider row; the tail and the new rows stay at 0.
    for (std::size_t y = 0; y < std::size_t(m_iBY); ++y) {
        const std::size_t from = y * std::size_t(m_iBX), to = y * std::size_t(bx), w = std::size_t(m_iBX);
        std::copy_n(m_swLV.begin() + std::ptrdiff_t(from), w, g.lv.begin() + std::ptrdiff_t(to));
        std::copy_n(m_sw.begin() + std::ptrdiff_t(from * 4), w * 4, g.sw.begin() + std::ptrdiff_t(to * 4));
        std::copy_n(m_swaValue.begin() + std::ptrdiff_t(from * 2), w * 2,
                    g.value.begin() + std::ptrdiff_t(to * 2));
    }
    return true;
}

void Block::commitGrow(Grown& g) {
    // After the swaps g holds the old arrays, which are freed when g is reset.
    m_swLV.swap(g.lv);
    valueChanged();
    m_sw.swap(g.sw);
    m_swaValue.swap(g.value);
    s_destPages.swap(g.destPages);
    // The renumbering uses the old m_iBX, so it has to run before m_iBX takes the new width. It
    // gives the same numbers that prepareGrow used for the pages.
    for (Destinations& r : s_destPool) r.block = (r.block / m_iBX) * g.bx + r.block % m_iBX;
    s_activeBits.swap(g.activeBits);
    m_iBY = g.by;
    m_iBX = g.bx;
    g = Grown{};
    // New blocks start with counters at 0, so the next hour looks at all.
    s_active.clear();
    s_allActive = true;
    // Resizes the points bitset to the new block count and fills it from the copied points.
    rebuildPointsBits();
}

}  // namespace tetsuro
