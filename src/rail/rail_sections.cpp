/*
 * Keeps each piece's block section in m_iHS in step with the section index, and floods sections
 * along runs of track. setHS is the single write path: it moves the piece between index buckets,
 * bumps sectionEpoch, calls changed() and releases the old section. The flood helpers set pieces
 * through it one by one. walkBeyond follows searchNext from an end and stops at a junction or dead
 * end, at a marker, or at a visited piece.
 */
#include "rail/rail_sections.h"

#include <set>

#include "rail/antenna.h"
#include "rail/heisoku.h"
#include "rail/rail_hooks.h"
#include "rail/rail_search.h"
#include "rail/rail_store.h"

namespace tetsuro::Rail {

namespace {


// Walks on past the end of `cur`, giving each new piece section t.
void walkBeyond(int32_t cur, int32_t t, std::set<int32_t>& visited) {
    // Each round checks the current end for a marker before stepping, so a section boundary marker
    // stops the walk before the piece beyond it.
    for (;;) {
        RailPoint e = endPoint(cur);
        if (Antenna::searchIndex(e) >= 0) return;
        int32_t next = searchNext(cur);
        if (next < 0) return;
        // searchNext gives the neighbour arriving at the shared point; flipping it to leaving
        // makes its far end the next end examined.
        int32_t leaving = RailRef::flip(next);
        int32_t n = RailRef::index(leaving);
        // The visited set stops a closed loop of track from being walked forever.
        if (!visited.insert(n).second) return;
        setHS(n, t);
        cur = leaving;
    }
}

}  // namespace


bool setHS(int32_t n, int32_t v) {
    // -1 is allowed and clears the piece's section; any other value must be a valid section.
    if (!isValid(n) || v < -1 || (v >= 0 && !Heisoku::isValid(v))) return false;
    int32_t old = m_iHS[n];
    if (old == v) return true;
    // The old bucket is erased before the new one is filled, so the index always matches m_iHS.
    if (old >= 0) mutableIndex().sectionErase(n, old);
    m_iHS[n] = static_cast<int16_t>(v);
    if (v >= 0) mutableIndex().sectionInsert(n, v);
    ++railStore().sectionEpoch;
    changed();
    // The release comes after the write, so a section whose last piece just left is seen as empty.
    Heisoku::releaseIfEmpty(old);
    return true;
}

uint64_t sectionEpoch() { return railStore().sectionEpoch; }

int32_t getHeisoku(int32_t n) {
    if (!isValid(n)) return -1;
    // A neighbour counts only when searchNext found exactly one and it is not a platform piece.
    auto counts = [](int32_t r) { return r >= 0 && !railHooks().hasPlatform(RailRef::index(r)); };
    int32_t to = searchNext(n);
    int32_t from = searchNext(RailRef::flip(n));
    int32_t ht = counts(to) ? getHS(to) : -1;
    int32_t hf = counts(from) ? getHS(from) : -1;
    // When both sides count and differ, the From side's section is joined into the To side's.
    if (ht >= 0 && hf >= 0 && ht != hf) changeHeisoku(hf, ht);
    return ht >= 0 ? ht : hf;
}

void changeHeisoku(int32_t f, int32_t t) {
    if (f == t || !Heisoku::isValid(f) || !Heisoku::isValid(t)) return;
    int16_t trainF = Heisoku::m_ti[f];
    if (trainF >= 0 && Heisoku::m_ti[t] < 0) Heisoku::m_ti[t] = trainF;
    for (int32_t n : index().sectionPieces(f)) setHS(n, t);
    // setHS freed f with its last piece.
}

void mergeHeisoku(int32_t f, int32_t t) { changeHeisoku(f, t); }

void changeHeisokuOne(int32_t f, int32_t t, int32_t o) {
    if (!isValid(f)) return;
    // Leave f by the end that does not lead back to o.
    int32_t atTo = searchNext(f);
    // When the To-end neighbour is o, the reversed reference is used, so the walk leaves past f's
    // From end instead.
    bool backAtTo = o >= 0 && atTo >= 0 && RailRef::index(atTo) == RailRef::index(o);
    floodFrom(RailRef::make(f, backAtTo), t);
}

void changeHeisokuOne(int32_t f, int32_t t) {
    if (!isValid(f)) return;
    // Both walks share one visited set, so a loop reached from either end is numbered only once.
    std::set<int32_t> visited{f};
    setHS(f, t);
    walkBeyond(f, t, visited);
    walkBeyond(RailRef::flip(f), t, visited);
}

void floodFrom(int32_t r, int32_t t) {
    if (!isValidRef(r)) return;
    int32_t n = RailRef::index(r);
    std::set<int32_t> visited{n};
    setHS(n, t);
    walkBeyond(r, t, visited);
}

std::vector<int32_t> getHeisokuBoth(int32_t n) {
    std::vector<int32_t> out;
    auto pieces = index().sectionPieces(n);
    // Walking the section's list backwards gives descending piece numbers; a piece with signals at
    // both ends appears twice.
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        if (m_iSS[*it] >= 0) out.push_back(*it);
        if (m_iSE[*it] >= 0) out.push_back(RailRef::make(*it, true));
    }
    return out;
}

}  // namespace tetsuro::Rail
