/*
 * Keeps the saved piece columns, the length and successor caches, the index and the slot pool in
 * step. A new piece takes the slot the pool hands out, and every column grows by one when that
 * slot is just past the end. Moving or erasing a piece first takes it out of the index under its
 * old ends and drops the connection caches there, then enters it again under the new ones.
 * Whole-store changes (resize, reset, init_ary) rebuild the pool from the columns, and every write
 * ends with changed().
 */
#include "rail/rail_store.h"

#include <algorithm>
#include <cstdint>

#include "rail/heisoku.h"
#include "rail/rail_connect.h"
#include "rail/rail_put_list.h"

namespace tetsuro::Rail {

namespace {

// Slot numbers stay below 2^30: resize rejects n at or above it, and init_ary cuts longer loads to
// 2^30 - 1.
constexpr int32_t kMaxSlots = int32_t{1} << 30;

// Same test as isValid, without the bounds check; a piece from plan (10, 20) to (10, 20) counts as
// a free slot.
bool slotHoldsPiece(int32_t n) {
    return m_iFY[n] != m_iTY[n] || m_iFX[n] != m_iTX[n];
}

// Every saved column, with the value of a free slot, from the store's list.
void resizeArrays(size_t n) {
    // Growing fills new entries with each column's own fill value; shrinking drops the tail.
    railStore().forEachSaved([n](const char*, auto& v, int fill) { v.resize(n, fill); });
}

// The length all saved columns share after a load: the shortest.
size_t savedLength() {
    // Starts at SIZE_MAX so the first column sets the minimum; init_ary clamps whatever is left.
    size_t n = SIZE_MAX;
    railStore().forEachSaved([&n](const char*, const auto& v, int) { n = std::min(n, v.size()); });
    return n;
}

// The connection caches at both ends are dropped so pieces meeting there recompute their
// successors with this piece included.
void indexInsert(int32_t n) {
    railStore().index.insertPiece(n, m_iFY[n], m_iFX[n], m_iTY[n], m_iTX[n]);
    invalidateConnectAt(m_iFY[n], m_iFX[n]);
    invalidateConnectAt(m_iTY[n], m_iTX[n]);
}

// Must run while the old coordinates are still stored, because the index is searched with the same
// ends it was entered under; storeEnds and storeErase call it before overwriting.
void indexErase(int32_t n) {
    invalidateConnectAt(m_iFY[n], m_iFX[n]);
    invalidateConnectAt(m_iTY[n], m_iTX[n]);
    railStore().index.erasePiece(n, m_iFY[n], m_iFX[n], m_iTY[n], m_iTX[n]);
}

// Four successor entries per piece, all reset to -2 (not computed).
void clearOwnConnect(int32_t n) {
    for (int i = 0; i < 4; ++i) m_ia4Con[static_cast<size_t>(n) * 4 + i] = -2;
}

}  // namespace

int32_t size() { return static_cast<int32_t>(m_typ.size()); }
int32_t count() { return railStore().pool.count(); }


// Only the caches and the index follow m_typ here; storeNew grows the saved columns first.
void checkSize() {
    size_t n = m_typ.size();
    m_iLenC.resize(n, 0);
    m_ia4Con.resize(n * 4, -2);
    railStore().index.resizePieces(static_cast<int32_t>(n));
}

bool resize(int32_t n) {
    if (n < 0 || n >= kMaxSlots) return false;
    // Pieces in slots that go are taken out of the indexes first.
    for (int32_t i = n; i < size(); ++i) {
        // Pieces leave the index while their columns still exist, before resizeArrays cuts them
        // away.
        if (isValid(i)) {
            indexErase(i);
            railStore().index.sectionErase(i, m_iHS[i]);
        }
    }
    resizeArrays(static_cast<size_t>(n));
    m_iLenC.resize(static_cast<size_t>(n), 0);
    m_ia4Con.resize(static_cast<size_t>(n) * 4, -2);
    railStore().index.resizePieces(n);
    // The free list is rebuilt from the columns as they now stand, after shrinking or growing.
    railStore().pool.rebuild(n, slotHoldsPiece);
    changed();
    return true;
}

void reset() {
    resizeArrays(0);
    m_iLenC.clear();
    m_ia4Con.clear();
    railStore().index.reset();
    railStore().pool.reset();
    changed();
}

// Loaded columns may differ in length; all are cut to the shortest, and the caches are assigned
// fresh, not resized.
void init_ary() {
    size_t n = savedLength();
    if (n >= static_cast<size_t>(kMaxSlots)) n = static_cast<size_t>(kMaxSlots) - 1;
    resizeArrays(n);
    m_iLenC.assign(n, 0);
    m_ia4Con.assign(n * 4, -2);
    railStore().index.reset();
    railStore().index.resizePieces(static_cast<int32_t>(n));
    for (int32_t i = 0; i < size(); ++i) {
        if (slotHoldsPiece(i)) {
            railStore().index.insertPiece(i, m_iFY[i], m_iFX[i], m_iTY[i], m_iTX[i]);
            // Only pieces that have a block section enter the section index.
            if (m_iHS[i] >= 0) railStore().index.sectionInsert(i, m_iHS[i]);
        } else {
            // A free slot carries nothing.
            m_iFY[i] = m_iFX[i] = m_iTY[i] = m_iTX[i] = -1;
            // Free slots are normalised so that later code sees -1 in every field it reads.
            m_iHS[i] = m_iSS[i] = m_iSE[i] = -1;
        }
    }
    railStore().pool.rebuild(size(), slotHoldsPiece);
    changed();
}

Ends ends(int32_t n) {
    return Ends{m_iFZ[n], m_iFY[n], m_iFX[n], m_iTZ[n], m_iTY[n], m_iTX[n]};
}

// RailRef::index gives the slot; a reversed reference starts at the To end.
RailPoint startPoint(int32_t r) {
    int32_t n = RailRef::index(r);
    return RailRef::isReversed(r) ? RailPoint{m_iTZ[n], m_iTY[n], m_iTX[n]}
                                  : RailPoint{m_iFZ[n], m_iFY[n], m_iFX[n]};
}

// The end of a reference is the start of its flip: a reversed reference ends at the From end.
RailPoint endPoint(int32_t r) { return startPoint(RailRef::flip(r)); }

int32_t storeNew(int8_t typ, int8_t spd, const Ends& e) {
    // Peek before acquire, so the columns can grow to hold n before the pool takes it; a negative
    // slot returns -1 with nothing changed.
    int32_t n = railStore().pool.peek(kMaxSlots);
    if (n < 0) return -1;
    if (n == size()) {
        resizeArrays(static_cast<size_t>(n) + 1);
        checkSize();
    }
    railStore().pool.acquire(kMaxSlots);
    m_typ[n] = typ;
    m_spd[n] = spd;
    m_iFZ[n] = static_cast<int16_t>(e.fz);
    m_iFY[n] = e.fy;
    m_iFX[n] = e.fx;
    m_iTZ[n] = static_cast<int16_t>(e.tz);
    m_iTY[n] = e.ty;
    m_iTX[n] = e.tx;
    m_iHS[n] = -1;
    m_iSS[n] = -1;
    m_iSE[n] = -1;
    m_iRL[n] = 0;
    m_iLenC[n] = 0;
    clearOwnConnect(n);
    // Entered into the index only after every field is set, since the index reads the ends.
    indexInsert(n);
    changed();
    return n;
}

void storeEnds(int32_t n, const Ends& e) {
    indexErase(n);
    m_iFZ[n] = static_cast<int16_t>(e.fz);
    m_iFY[n] = e.fy;
    m_iFX[n] = e.fx;
    m_iTZ[n] = static_cast<int16_t>(e.tz);
    m_iTY[n] = e.ty;
    m_iTX[n] = e.tx;
    // Length is reset to 0 so it is recomputed for the new ends.
    m_iLenC[n] = 0;
    clearOwnConnect(n);
    indexInsert(n);
    changed();
}

void storeErase(int32_t n) {
    indexErase(n);
    if (m_iHS[n] >= 0) railStore().index.sectionErase(n, m_iHS[n]);
    // The section is read before it is cleared, so releaseIfEmpty can test it once this piece has
    // left.
    int16_t hs = m_iHS[n];
    m_iFY[n] = m_iFX[n] = m_iTY[n] = m_iTX[n] = -1;
    m_iHS[n] = m_iSS[n] = m_iSE[n] = -1;
    m_iLenC[n] = 0;
    clearOwnConnect(n);
    // Released after the coordinates are cleared, so the slot reads as free when it is reused.
    railStore().pool.release(n);
    Heisoku::releaseIfEmpty(hs);
    changed();
}

void changed() {
    railStore().version.bump();
    markPutListDirty();
    Heisoku::invalidateRI();
}

const RailIndex& index() { return railStore().index; }
RailIndex& mutableIndex() { return railStore().index; }
const SlotPool& pool() { return railStore().pool; }

}  // namespace tetsuro::Rail
