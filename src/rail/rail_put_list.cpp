/*
 * Builds and caches the drawing list. markPutListDirty flags the stored list stale and drops the
 * 3D cache only on the first mark after a rebuild; getPutList rebuilds on the next read and clears
 * the flag. buildPutList takes candidates from the grid buckets, or from every slot when literal,
 * and keeps the valid ones touching the view in descending order. It then emits them in two
 * passes, non-elevated first, twelve values each.
 */
#include "rail/rail_put_list.h"

#include "rail/rail_geometry.h"
#include "rail/rail_hooks.h"
#include "rail/rail_match.h"
#include "rail/rail_store.h"

namespace tetsuro::Rail {

namespace {


void append(std::vector<int32_t>& out, int32_t n) {
    // This order of values is the stride layout that readers of the list index by; the length
    // comes from length_cm(n), not from a saved column.
    const int32_t v[kPutListStride] = {m_typ[n],  m_spd[n],  m_iHS[n], m_iFZ[n],      m_iFY[n], m_iFX[n],
                                       m_iTZ[n],  m_iTY[n],  m_iTX[n], length_cm(n), m_iSS[n], m_iSE[n]};
    out.insert(out.end(), v, v + kPutListStride);
}

}  // namespace

void markPutListDirty() {
    // Returning early means repeated edits between two rebuilds drop the 3D cache only once.
    if (railStore().putListDirty) return;
    railStore().putListDirty = true;
    railHooks().drop3DCache();
}

bool isPutListDirty() { return railStore().putListDirty; }

void renewPutList() { markPutListDirty(); }

std::vector<int32_t> buildPutList(bool literal) {
    RailViewRect v = railHooks().viewRect();
    // The view's corners may come in either order; normalizing gives fy <= ty and fx <= tx for
    // both the bucket query and touchesRect.
    Match::Rect r = Match::normalized(v.fy, v.fx, v.ty, v.tx);
    std::vector<int32_t> cand = literal ? Match::allSlots() : index().piecesInRect(r.fy, r.fx, r.ty, r.tx, 1);
    std::vector<int32_t> visible = Match::keepDescending(cand, [&](int32_t n) { return Match::touchesRect(n, r); });
    std::vector<int32_t> out;
    out.reserve(visible.size() * kPutListStride);
    // Both passes walk the same descending list, so each group keeps descending piece order.
    for (int32_t n : visible) {
        if (!isElevated(n)) append(out, n);
    }
    for (int32_t n : visible) {
        if (isElevated(n)) append(out, n);
    }
    return out;
}

const std::vector<int32_t>& getPutList() {
    if (railStore().putListDirty) {
        // The cached list always takes the indexed path; only a direct call to buildPutList(true)
        // scans every slot.
        m_iaPutList = buildPutList(false);
        railStore().putListDirty = false;
    }
    return m_iaPutList;
}

}  // namespace tetsuro::Rail
