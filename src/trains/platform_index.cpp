/*
 * Keeps sorted, duplicate-free lists of piece and platform numbers indexed by rail or platform
 * number, together with cached platform lengths and a per-mesh count of covering pieces. The store
 * calls pieceAdded, pieceRemoved, pieceMoved, setEndRails and cover as it writes. Readers get
 * const references into the outer vectors, which a later write that grows them can invalidate. The
 * version stamp moves on every piece change and on each real change of end rails.
 */
#include "trains/platform_index.h"

#include <algorithm>

#include "rail/rail_types.h"

namespace tetsuro {

namespace {

const std::vector<int32_t> kNone;

void insertSorted(std::vector<int32_t>& v, int32_t x) {
    auto it = std::lower_bound(v.begin(), v.end(), x);
    // Inserting a value already present does nothing, which keeps each list a set.
    if (it == v.end() || *it != x) v.insert(it, x);
}

void eraseSorted(std::vector<int32_t>& v, int32_t x) {
    auto it = std::lower_bound(v.begin(), v.end(), x);
    if (it != v.end() && *it == x) v.erase(it);
}

// Lists per rail number: grown on demand, so a lookup past the end is "none".
std::vector<int32_t>& slot(std::vector<std::vector<int32_t>>& v, int32_t ri) {
    // Callers pass ri >= 0 only; the table grows to reach any such number.
    if (static_cast<size_t>(ri) >= v.size()) v.resize(static_cast<size_t>(ri) + 1);
    return v[static_cast<size_t>(ri)];
}

const std::vector<int32_t>& lookUp(const std::vector<std::vector<int32_t>>& v, int32_t ri) {
    // Negative or never-grown numbers read as the shared empty list, so lookups never allocate.
    return ri >= 0 && static_cast<size_t>(ri) < v.size() ? v[static_cast<size_t>(ri)] : kNone;
}

void eraseFrom(std::vector<std::vector<int32_t>>& v, int32_t ri, int32_t x) {
    if (static_cast<size_t>(ri) < v.size()) eraseSorted(v[static_cast<size_t>(ri)], x);
}

}  // namespace

void PlatformIndex::clear() {
    m_version.bump();
    m_onRail.clear();
    m_ofForm.clear();
    m_endsOn.clear();
    m_endRails.clear();
    m_length.clear();
    m_cover.clear();
}

void PlatformIndex::setLength(int32_t fo, int64_t length) {
    if (fo < 0) return;
    if (static_cast<size_t>(fo) >= m_length.size()) {
        // Forgetting a length past the end is skipped, so forgetLength never grows the table;
        // newly grown slots start at -1, unknown.
        if (length < 0) return;
        m_length.resize(static_cast<size_t>(fo) + 1, -1);
    }
    m_length[static_cast<size_t>(fo)] = length;
}

void PlatformIndex::pieceAdded(int32_t fb, int32_t fo, int32_t ri) {
    m_version.bump();
    if (ri >= 0) insertSorted(slot(m_onRail, ri), fb);
    if (fo < 0) return;
    // A new piece changes the platform's length, so any cached sum is dropped.
    forgetLength(fo);
    if (static_cast<size_t>(fo) >= m_ofForm.size()) m_ofForm.resize(static_cast<size_t>(fo) + 1);
    insertSorted(m_ofForm[fo], fb);
}

void PlatformIndex::pieceRemoved(int32_t fb, int32_t fo, int32_t ri) {
    m_version.bump();
    if (ri >= 0) eraseFrom(m_onRail, ri, fb);
    if (fo >= 0 && static_cast<size_t>(fo) < m_ofForm.size()) eraseSorted(m_ofForm[fo], fb);
    // With fo below zero this does nothing, since setLength rejects it.
    forgetLength(fo);
}

void PlatformIndex::pieceMoved(int32_t fb, int32_t oldRi, int32_t newRi) {
    // The stamp moves even when the rail is unchanged.
    m_version.bump();
    if (oldRi == newRi) return;
    if (oldRi >= 0) eraseFrom(m_onRail, oldRi, fb);
    if (newRi >= 0) insertSorted(slot(m_onRail, newRi), fb);
}

const std::vector<int32_t>& PlatformIndex::onRail(int32_t ri) const {
    return lookUp(m_onRail, ri);
}

const std::vector<int32_t>& PlatformIndex::ofForm(int32_t fo) const {
    if (fo < 0 || static_cast<size_t>(fo) >= m_ofForm.size()) return kNone;
    return m_ofForm[fo];
}

void PlatformIndex::setEndRails(int32_t fo, std::array<int32_t, 2> rails) {
    if (fo < 0) return;
    if (static_cast<size_t>(fo) >= m_endRails.size()) m_endRails.resize(static_cast<size_t>(fo) + 1, {-1, -1});
    // Unchanged ends leave the stamp alone.
    if (m_endRails[fo] == rails) return;
    m_version.bump();
    // Old rails are removed before the new ones are added; when both ends share a rail, the sorted
    // insert lists the platform there once.
    for (int32_t r : m_endRails[fo]) {
        if (r >= 0) eraseFrom(m_endsOn, r, fo);
    }
    m_endRails[fo] = rails;
    for (int32_t r : rails) {
        if (r >= 0) insertSorted(slot(m_endsOn, r), fo);
    }
}

const std::vector<int32_t>& PlatformIndex::formsEndingOn(int32_t ri) const {
    return lookUp(m_endsOn, ri);
}

void PlatformIndex::cover(const std::vector<MeshYX>& meshes, int32_t delta) {
    for (const MeshYX& m : meshes) {
        const uint64_t key = planKey(m.my, m.mx);
        int32_t& c = m_cover[key];
        c += delta;
        // Counts reaching zero or below are erased, so coveredMeshes counts only meshes under at
        // least one piece; a -1 for an absent key creates the entry and then erases it.
        if (c <= 0) m_cover.erase(key);
    }
}

int32_t PlatformIndex::coverage(int32_t my, int32_t mx) const {
    auto it = m_cover.find(planKey(my, mx));
    return it == m_cover.end() ? 0 : it->second;
}

}  // namespace tetsuro
