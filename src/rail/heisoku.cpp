/*
 * Keeps the block-section table and the signals at section ends. Each slot of m_ti holds -2
 * (free), -1 (no train) or the holding train, and the shared slot pool tracks which slots are in
 * use. Every add, remove, resize or load clears m_bCreateRI, so getRI rebuilds m_ri (two end
 * references per section) on its next call. Signals are renewed in two ways: the literal functions
 * resolve ends and connections on every call, while renewSignal and renewSignal_main read them
 * from a cache that currentExits refreshes only when the piece store or switch version counters
 * move. Train occupancy in m_ti is always read live.
 */
#include "rail/heisoku.h"

#include "rail/bunki.h"
#include "rail/rail_connect.h"
#include "rail/rail_geometry.h"
#include "rail/rail_scan.h"
#include "rail/rail_sections.h"
#include "rail/rail_signals.h"
#include "rail/rail_store.h"
#include "rail/signal.h"
#include "rail/slot_pool.h"

namespace tetsuro::Heisoku {


int32_t add() {
    // A negative result from the pool means no slot is left, and it is passed on as -1.
    int32_t n = heisokuTables().pool.acquire(kMax);
    if (n < 0) return -1;
    // Growing fills the skipped slots with -2, so only n is put in use; e.g. size 3 and n = 5
    // leaves slots 3 and 4 free.
    if (n >= size()) m_ti.resize(static_cast<size_t>(n) + 1, -2);
    m_ti[n] = -1;
    // Any change of slots makes the cached end references stale.
    m_bCreateRI = false;
    return n;
}

bool remove(int32_t n) {
    // A section that pieces still point at is never freed, so no piece is left with a free section
    // number.
    if (!isValid(n) || pieceCount(n) > 0) return false;
    m_ti[n] = -2;
    heisokuTables().pool.release(n);
    m_bCreateRI = false;
    return true;
}

bool isValid(int32_t n) { return n >= 0 && n < size() && m_ti[n] != -2; }
int32_t size() { return static_cast<int32_t>(m_ti.size()); }
int32_t count() { return heisokuTables().pool.count(); }

// e.g. with 32760 sections in use, canAdd(7) is true and canAdd(8) is false.
bool canAdd(int32_t k) { return kMax - count() >= k; }

bool resize(int32_t n) {
    // Shrinking drops every slot at or beyond n, whether it is in use or not; the pool is then
    // rebuilt from the -2 marks so it agrees with m_ti.
    if (n < 0 || n > kMax) return false;
    m_ti.resize(static_cast<size_t>(n), -2);
    heisokuTables().pool.rebuild(size(), [](int32_t i) { return m_ti[i] != -2; });
    m_bCreateRI = false;
    return true;
}

void reset() {
    m_ti.clear();
    m_ri.clear();
    m_bCreateRI = false;
    heisokuTables().pool.reset();
}

void afterLoad() {
    // The pieces must already be loaded, because pieceCount reads the rail index to decide which
    // sections are empty.
    if (m_ti.size() > static_cast<size_t>(kMax)) m_ti.resize(static_cast<size_t>(kMax));
    for (int32_t n = 0; n < size(); ++n) {
        // Saved values below -2 are read as "no train" before the emptiness check frees the slot.
        if (m_ti[n] < -2) m_ti[n] = -1;
        if (m_ti[n] != -2 && pieceCount(n) == 0) m_ti[n] = -2;
    }
    heisokuTables().pool.rebuild(size(), [](int32_t i) { return m_ti[i] != -2; });
    m_bCreateRI = false;
}

// Read from the index's per-section counter, with no scan of the pieces.
int32_t pieceCount(int32_t n) { return Rail::index().sectionCount(n); }

void releaseIfEmpty(int32_t n) {
    if (isValid(n) && pieceCount(n) == 0) remove(n);
}

void invalidateRI() { m_bCreateRI = false; }

// One pass over all pieces from the highest number down. A piece in a valid section adds its plain
// reference when m_iSS is non-negative and its end reference when m_iSE is non-negative. Each
// section takes the first two references found in that order. E.g. size 3 gives six entries, and
// section 1 fills indices 2 and 3.
std::vector<int32_t> buildRI() {
    std::vector<int32_t> ri(static_cast<size_t>(size()) * 2, -1);
    std::vector<int8_t> filled(static_cast<size_t>(size()), 0);
    auto put = [&](int32_t s, int32_t ref) {
        // filled counts the entries per section, so a third and later reference for the same
        // section is dropped.
        if (filled[s] < 2) ri[static_cast<size_t>(s) * 2 + filled[s]++] = ref;
    };
    for (int32_t n = Rail::size() - 1; n >= 0; --n) {
        if (!Rail::isValid(n)) continue;
        int32_t s = Rail::m_iHS[n];
        if (!isValid(s)) continue;
        if (Rail::m_iSS[n] >= 0) put(s, n);
        if (Rail::m_iSE[n] >= 0) put(s, RailRef::make(n, true));
    }
    return ri;
}

std::vector<int32_t> buildRILiteral() {
    std::vector<int32_t> ri(static_cast<size_t>(size()) * 2, -1);
    // Sections are walked in number order, and sectionPieces gives each section's pieces in
    // ascending order.
    for (int32_t s = 0; s < size(); ++s) {
        if (!isValid(s)) continue;
        // getHeisokuBoth over a scan of every slot.
        size_t j = 0;
        for (int32_t p : Rail::Scan::sectionPieces(s)) {
            if (j < 2 && Rail::m_iSS[p] >= 0) ri[static_cast<size_t>(s) * 2 + j++] = p;
            if (j < 2 && Rail::m_iSE[p] >= 0) ri[static_cast<size_t>(s) * 2 + j++] = RailRef::make(p, true);
        }
    }
    return ri;
}

int32_t getRI(int32_t n, int j) {
    if (!isValid(n) || j < 0 || j > 1) return -1;
    // A size mismatch also forces a rebuild, covering a resize that left the old vector behind.
    if (!m_bCreateRI || m_ri.size() != static_cast<size_t>(size()) * 2) {
        m_ri = buildRI();
        m_bCreateRI = true;
    }
    return m_ri[static_cast<size_t>(n) * 2 + j];
}

int32_t getSI(int32_t n, int j) { return Rail::getSignal(getRI(n, j)); }

bool setSignalSt(int32_t n, int j, int32_t v) { return Signal::setSt(getSI(n, j), v); }

int32_t getRailConnect(int32_t n, int j) {
    // A missing end gives -1 here rather than being passed to Bunki.
    int32_t r = getRI(n, j);
    if (r < 0) return -1;
    // The end reference enters the section; a train leaving past it travels
    // the other way.
    return Bunki::getRailConnect(RailRef::flip(r));
}

int32_t getConnect(int32_t n, int j) { return Rail::getHS(getRailConnect(n, j)); }

int32_t getSpd(int32_t n) { return Rail::getSpd(getRI(n, 0)); }

// e.g. class 10 gives 1 (three aspects); a missing end, whose speed reads as -1, gives 0.
int getSignalType_spd(int32_t cls) { return cls <= 9 ? 0 : 1; }

int getSignalType(int32_t n) { return getSignalType_spd(getSpd(n)); }

void renewSignal_mainLiteral(int32_t n) {
    if (!isValid(n)) return;
    // A held section shows stop at both ends, and the neighbour check is skipped.
    if (m_ti[n] >= 0) {
        setSignalSt(n, 0, Signal::kStop);
        setSignalSt(n, 1, Signal::kStop);
        return;
    }
    setSignalSt(n, 0, Signal::kProceed);
    setSignalSt(n, 1, Signal::kProceed);
    if (getSignalType(n) != 1) return;
    // Looking out through end j, a dead end (c < 0) or an occupied section beyond it sets the
    // signal at the opposite end 1 - j to caution. E.g. section 4 is free and its end 0 leads into
    // section 7, which is held by train 3: end 1 shows caution.
    for (int j = 0; j < 2; ++j) {
        int32_t c = getRailConnect(n, j);
        int32_t hs = Rail::getHS(c);
        if (c < 0 || (isValid(hs) && m_ti[hs] >= 0)) setSignalSt(n, 1 - j, Signal::kCaution);
    }
}

void renewSignalLiteral(int32_t n) {
    if (!isValid(n)) return;
    renewSignal_mainLiteral(n);
    // The neighbours are renewed after n; a loop back into n itself is skipped so it is not
    // renewed twice.
    for (int j = 0; j < 2; ++j) {
        int32_t c = getConnect(n, j);
        if (c >= 0 && c != n) renewSignal_mainLiteral(c);
    }
}

namespace {

// Fields stay at their SectionExit defaults past the first missing step. Flipping the stored
// entering reference gives the direction of a train leaving. The switch index is looked up at the
// leaving end point only when two connections exist.
SectionExit readExit(int32_t n, int j) {
    SectionExit e;
    const int32_t ri = getRI(n, j);
    if (ri < 0) return e;
    e.signal = Rail::getSignal(ri);
    const int32_t r = RailRef::flip(ri);
    e.c0 = Rail::getConnect(r, 0);
    if (e.c0 < 0) return e;
    e.hs0 = Rail::getHS(e.c0);
    e.c1 = Rail::getConnect(r, 1);
    if (e.c1 < 0) return e;
    e.hs1 = Rail::getHS(e.c1);
    const RailPoint p = Rail::endPoint(r);
    e.sw = Bunki::searchIndex(p.z, p.y, p.x);
    return e;
}

// The section ends as the pieces and switches stand now, read again only
// after one of them changed.
const HeisokuTables& currentExits() {
    HeisokuTables& t = heisokuTables();
    const uint64_t pieces = railStore().version.value;
    const uint64_t switches = bunkiTables().version.value;
    const size_t n = static_cast<size_t>(size());
    // Cached exits are reused only when both version counters match and both vectors match the
    // current table size.
    if (t.exitsPieces == pieces && t.exitsSwitches == switches && t.threeAspects.size() == n && t.exits.size() == 2 * n)
        return t;
    t.exits.assign(2 * n, SectionExit{});
    t.threeAspects.assign(n, 0);
    for (int32_t s = 0; s < size(); ++s) {
        if (!isValid(s)) continue;
        t.exits[2 * static_cast<size_t>(s)] = readExit(s, 0);
        t.exits[2 * static_cast<size_t>(s) + 1] = readExit(s, 1);
        // The aspect type is cached with the exits, so a change of speed class that moves no
        // version counter keeps the old type.
        t.threeAspects[static_cast<size_t>(s)] = getSignalType(s) == 1 ? 1 : 0;
    }
    t.exitsPieces = pieces;
    t.exitsSwitches = switches;
    return t;
}

// Which way a train leaving past the end goes with the switch as it is set
// now: 0 for c0, 1 for c1.
int takenWay(const SectionExit& e) {
    // With one way out, c0 is taken; with two ways and no switch found at the end point, c1 is
    // taken.
    if (e.c1 < 0) return 0;
    if (e.sw < 0) return 1;
    return Bunki::isStraight(e.sw) ? 0 : 1;
}

void setState(int32_t signal, int32_t v) { Signal::setSt(signal, v); }

// Follows the same rules as renewSignal_mainLiteral, but reads connections from the cache and
// decides the way through takenWay on the switch's current setting.
void renewOne(const HeisokuTables& t, int32_t n) {
    if (!isValid(n)) return;
    const SectionExit* e = &t.exits[2 * static_cast<size_t>(n)];
    if (m_ti[n] >= 0) {
        setState(e[0].signal, Signal::kStop);
        setState(e[1].signal, Signal::kStop);
        return;
    }
    setState(e[0].signal, Signal::kProceed);
    setState(e[1].signal, Signal::kProceed);
    if (t.threeAspects[static_cast<size_t>(n)] == 0) return;
    for (int j = 0; j < 2; ++j) {
        const int way = takenWay(e[j]);
        const int32_t c = way == 0 ? e[j].c0 : e[j].c1;
        const int32_t hs = way == 0 ? e[j].hs0 : e[j].hs1;
        if (c < 0 || (isValid(hs) && m_ti[hs] >= 0)) setState(e[1 - j].signal, Signal::kCaution);
    }
}

}  // namespace

void renewSignal_main(int32_t n) {
    if (!isValid(n)) return;
    renewOne(currentExits(), n);
}

void renewSignal(int32_t n) {
    // The cache is refreshed once, and the same table serves n and both neighbours.
    if (!isValid(n)) return;
    const HeisokuTables& t = currentExits();
    renewOne(t, n);
    const SectionExit* e = &t.exits[2 * static_cast<size_t>(n)];
    for (int j = 0; j < 2; ++j) {
        // The neighbour is the section on the way the switch is set now, not both possible ways.
        const int32_t c = takenWay(e[j]) == 0 ? e[j].hs0 : e[j].hs1;
        if (c >= 0 && c != n) renewOne(t, c);
    }
}

void delTrain(int32_t ti) {
    // A negative ti is rejected, so -1 and -2 markers never match.
    if (ti < 0) return;
    for (int32_t n = 0; n < size(); ++n) {
        // Every section held by ti is cleared and renewed, so a train holding several sections
        // frees them all in one call.
        if (m_ti[n] == ti) {
            m_ti[n] = -1;
            renewSignal(n);
        }
    }
}

int32_t getTI_ri(int32_t ri) {
    int32_t hs = Rail::getHS(ri);
    // A piece with no valid section reads as no train.
    return isValid(hs) ? m_ti[hs] : -1;
}

bool setTI_Rail(int32_t ri, int32_t v) {
    int32_t hs = Rail::getHS(ri);
    // The range check keeps v within int16_t, so the cast stores it unchanged; signals are not
    // renewed here.
    if (!isValid(hs) || v < -1 || v > 32767) return false;
    m_ti[hs] = static_cast<int16_t>(v);
    return true;
}

}  // namespace tetsuro::Heisoku
