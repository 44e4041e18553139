#include "trains/train_chain.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "rail/heisoku.h"
#include "rail/rail_geometry.h"
#include "rail/rail_sections.h"
#include "rail/rail_store.h"
#include "rail/rail_types.h"
#include "trains/train_hooks.h"
#include "trains/train_placement.h"
#include "trains/train_sections.h"
#include "trains/train_spec.h"

namespace tetsuro::Train {

namespace {

size_t front(int32_t r) { return 2 * static_cast<size_t>(r); }

// The lengths of a path's entries in track units, each worked out once per
// move and then shared by every car end that runs across that entry (a long
// move takes every trailing end across the same rails).
class PathLengths {
public:
    explicit PathLengths(const TrainPath& path)
        : m_path(path), m_first(path.oldest()), m_size(static_cast<size_t>(std::max<int64_t>(path.size(), 0))),
          m_len(trainTables().pathLengths) {
        // Every entry of the buffer is 0 between moves (the destructor puts
        // back what was written), so only growing it needs filling.
        if (m_len.size() < m_size) m_len.resize(m_size, 0);
    }
    PathLengths(const PathLengths&) = delete;
    PathLengths& operator=(const PathLengths&) = delete;
    ~PathLengths() {
        if (m_lo <= m_hi) {
            std::fill(m_len.begin() + static_cast<std::ptrdiff_t>(m_lo),
                      m_len.begin() + static_cast<std::ptrdiff_t>(m_hi) + 1, 0);
        }
    }
    int64_t operator()(int64_t s) {
        const size_t k = static_cast<size_t>(s - m_first);
        if (k >= m_size) return Rail::length_um(m_path.at(s));
        int64_t& len = m_len[k];
        if (len == 0) {
            len = Rail::length_um(m_path.at(s));
            m_lo = std::min(m_lo, k);
            m_hi = std::max(m_hi, k);
        }
        return len;
    }

private:
    const TrainPath& m_path;
    int64_t m_first;
    size_t m_size;
    // The world's buffer, kept between moves so that a move allocates
    // nothing once warm (one PathLengths at a time uses it).
    std::vector<int64_t>& m_len;
    // The entries written, to be put back to 0.
    size_t m_lo = SIZE_MAX;
    size_t m_hi = 0;
};

// Follows the path from entry s while the end has run past its rail's end
// (position <= 0), or (moving back) while it lies behind its rail's far
// end. Returns the new entry; p is updated.
int64_t followPath(const TrainPath& path, PathLengths& length, int64_t s, int64_t& p, bool back) {
    while (p <= 0 && s < path.newest()) {
        ++s;
        p += length(s);
    }
    while (back && s > path.oldest()) {
        const int64_t len = length(s);
        if (p <= len) break;
        p -= len;
        --s;
    }
    return s;
}

}  // namespace

int32_t carLength(int32_t ti) { return TrainSpec::getLength(m_Typ[static_cast<size_t>(ti)]); }

int64_t length_cm(int32_t ti) { return int64_t{carCount(ti)} * carLength(ti); }

int64_t length_um(int32_t ti) { return length_cm(ti) * kTrackUnitsPerDm; }

namespace {

bool middleWaits(int32_t ti) {
    const std::vector<uint8_t>& d = trainTables().middleDeferred;
    return static_cast<size_t>(ti) < d.size() && d[static_cast<size_t>(ti)] != 0;
}

// The lengths of the path's entries from the rear end's entry on, summed:
// ahead[k] is the length of entries tail+1 .. tail+k.
void sumsAhead(const TrainPath& path, int64_t tailSeq, std::vector<int64_t>& ahead) {
    PathLengths length(path);
    ahead.assign(static_cast<size_t>(path.newest() - tailSeq + 1), 0);
    for (int64_t s = tailSeq + 1; s <= path.newest(); ++s)
        ahead[static_cast<size_t>(s - tailSeq)] = ahead[static_cast<size_t>(s - tailSeq - 1)] + length(s);
}


// Every end but the head's front and the tail's rear lies a fixed distance
// ahead of the rear end along the path: moving all ends by the same
// distance keeps it. Notes each one's before the ends between start to wait.
bool deferMiddle(int32_t ti) {
    TrainTables& tt = trainTables();
    if (tt.middleDeferred.size() < static_cast<size_t>(size())) tt.middleDeferred.resize(static_cast<size_t>(size()), 0);
    if (tt.endOffset.size() < carTables().m_arp.size()) tt.endOffset.resize(carTables().m_arp.size(), 0);
    const TrainPath& path = m_path[static_cast<size_t>(ti)];
    const size_t head = front(headCar(ti));
    const size_t tail = front(lastCar(ti)) + 1;
    const int64_t tailSeq = Train_rs::m_aseq[tail];
    if (!path.contains(tailSeq)) return false;
    bool inPath = true;
    forEachCar(ti, [&](int32_t r) {
        for (size_t e = front(r); e <= front(r) + 1; ++e) {
            inPath = inPath && Train_rs::m_aseq[e] >= tailSeq && path.contains(Train_rs::m_aseq[e]);
        }
    });
    if (!inPath) return false;
    std::vector<int64_t>& ahead = tt.endsAhead;
    sumsAhead(path, tailSeq, ahead);
    forEachCar(ti, [&](int32_t r) {
        for (size_t e = front(r); e <= front(r) + 1; ++e) {
            if (e == head || e == tail) continue;
            tt.endOffset[e] = Train_rs::m_arp[tail] - Train_rs::m_arp[e] +
                              ahead[static_cast<size_t>(Train_rs::m_aseq[e] - tailSeq)];
        }
    });
    tt.middleDeferred[static_cast<size_t>(ti)] = 1;
    return true;
}

bool moveEnds(int32_t ti, int64_t l, bool withHead) {
    if (!isPlaced(ti)) return false;
    bool defer = trainTables().deferMiddleEnds && l >= 0 && carCount(ti) > 1;
    if (!defer) {
        settleChain(ti);
    } else if (!middleWaits(ti)) {
        // Ends off the path (never so on a sound train) move one by one.
        defer = deferMiddle(ti);
    }
    TrainPath& path = m_path[static_cast<size_t>(ti)];
    const size_t head = front(headCar(ti));
    const size_t tailEnd = front(lastCar(ti)) + 1;
    {  // the lengths' buffer is given back before the sections are claimed
        PathLengths length(path);
        const auto moveEnd = [&](size_t e) {
            int64_t p = Train_rs::m_arp[e] - l;
            if (e != head) {
                const int64_t s = followPath(path, length, Train_rs::m_aseq[e], p, l < 0);
                if (s != Train_rs::m_aseq[e]) {
                    Train_rs::m_aseq[e] = s;
                    Train_rs::m_ari[e] = path.at(s);
                }
            }
            Train_rs::m_arp[e] = p;
        };
        if (defer) {
            if (withHead) moveEnd(head);
            moveEnd(tailEnd);
        } else {
            forEachCar(ti, [&](int32_t r) {
                for (size_t e = front(r); e <= front(r) + 1; ++e) {
                    if (e == head && !withHead) continue;
                    moveEnd(e);
                }
            });
        }
    }
    // The train holds the sections of the rails from its tail to its head:
    // they change here only where the tail left rails of a section that the
    // rails still under the train do not share.
    const int64_t tail = Train_rs::m_aseq[tailEnd];
    bool changed = false;
    if (tail > path.oldest() && path.contains(tail)) {
        const int32_t keep = Rail::getHS(path.at(tail));
        for (int64_t s = path.oldest(); s < tail && !changed; ++s) changed = Rail::getHS(path.at(s)) != keep;
    }
    path.trimOlder(tail);
    if (changed) claimSections(ti);
    return Train_rs::m_arp[head] <= 0;
}

}  // namespace

void settleChain(int32_t ti) {
    if (!middleWaits(ti)) return;
    TrainTables& tt = trainTables();
    tt.middleDeferred[static_cast<size_t>(ti)] = 0;
    if (!isPlaced(ti)) return;
    // Each end between goes where moving it step by step would have taken
    // it: from the entry it stood on (or the rear end's, when the path has
    // dropped that one), on to the first entry whose far end lies beyond
    // it, or the newest entry.
    const TrainPath& path = m_path[static_cast<size_t>(ti)];
    const size_t head = front(headCar(ti));
    const size_t tail = front(lastCar(ti)) + 1;
    const int64_t tailSeq = Train_rs::m_aseq[tail];
    std::vector<int64_t>& ahead = tt.endsAhead;
    sumsAhead(path, tailSeq, ahead);
    forEachCar(ti, [&](int32_t r) {
        for (size_t e = front(r); e <= front(r) + 1; ++e) {
            if (e == head || e == tail) continue;
            const int64_t base = Train_rs::m_arp[tail] - tt.endOffset[e];
            int64_t s = std::max(Train_rs::m_aseq[e], tailSeq);
            while (base + ahead[static_cast<size_t>(s - tailSeq)] <= 0 && s < path.newest()) ++s;
            Train_rs::m_arp[e] = base + ahead[static_cast<size_t>(s - tailSeq)];
            if (s != Train_rs::m_aseq[e]) {
                Train_rs::m_aseq[e] = s;
                Train_rs::m_ari[e] = path.at(s);
            }
        }
    });
}

bool moveChain(int32_t ti, int64_t l) { return moveEnds(ti, l, true); }

void moveTrailing(int32_t ti, int64_t l) { moveEnds(ti, l, false); }

void enterRailAt(int32_t ti, int32_t rb, int64_t pos) {
    TrainPath& path = m_path[static_cast<size_t>(ti)];
    const size_t head = front(headCar(ti));
    path.push(rb);
    Train_rs::m_ari[head] = rb;
    Train_rs::m_arp[head] = pos;
    Train_rs::m_aseq[head] = path.newest();
}

bool moveRail(int32_t ti, int32_t rb) {
    if (!isPlaced(ti) || !Rail::isValidRef(rb)) return false;
    // Only the section the head enters can be new to the train; the others
    // under its cars are its own already.
    if (!sectionFreeFor(ti, rb)) return false;
    TrainPath& path = m_path[static_cast<size_t>(ti)];
    const size_t head = front(headCar(ti));
    // A rail of the section the head is in adds nothing to what the train
    // holds (it holds the sections of all the rails it is on).
    const int32_t hs = Rail::getHS(rb);
    const bool sameSection = hs == Rail::getHS(Train_rs::m_ari[head]) &&
                             (!Heisoku::isValid(hs) || Heisoku::m_ti[static_cast<size_t>(hs)] == ti);
    const int64_t overrun = -Train_rs::m_arp[head];
    path.push(rb);
    Train_rs::m_ari[head] = rb;
    Train_rs::m_arp[head] += Rail::length_um(rb);
    Train_rs::m_aseq[head] = path.newest();
    if (!sameSection) claimSections(ti);
    // Ends that waited at the old rail's end go on behind the head. Every
    // other end lies at least the length of a car less its 2-unit gap
    // behind the head, so none can have reached the old rail's end when the
    // head ran past it by less than that.
    if (overrun >= (int64_t{carLength(ti)} - 2) * kTrackUnitsPerDm) moveChain(ti, 0);
    return true;
}

bool reverse(int32_t ti, bool sf) {
    if (!isPlaced(ti)) return false;
    settleChain(ti);
    const size_t head = front(headCar(ti));
    const size_t tail = front(lastCar(ti)) + 1;
    const int64_t back = std::max<int64_t>(0, -Train_rs::m_arp[head]);
    // The last car's rear end becomes the new head's front end, turned about.
    if (Rail::length_um(Train_rs::m_ari[tail]) - (Train_rs::m_arp[tail] + back) < 0) return false;
    if (back > 0) moveChain(ti, -back);

    TrainPath& path = m_path[static_cast<size_t>(ti)];
    path.trimOlder(Train_rs::m_aseq[tail]);
    path.trimNewer(Train_rs::m_aseq[head]);
    const int64_t sum = path.oldest() + path.newest();
    for (int64_t i = path.oldest(), j = path.newest(); i <= j; ++i, --j) {
        const int32_t a = path.at(i);
        const int32_t b = path.at(j);
        path.set(i, RailRef::flip(b));
        path.set(j, RailRef::flip(a));
    }

    int32_t r = headCar(ti);
    for (int32_t k = 0; k < carCount(ti) && Train_rs::isValid(r); ++k) {
        const int32_t behind = Train_rs::next(r);
        const size_t f = front(r);
        // The car in front becomes the car behind and the other way round.
        std::swap(Train_rs::m_ac[f], Train_rs::m_ac[f + 1]);
        CarTables& c = carTables();
        for (auto* v : {&c.m_ari, &c.m_az, &c.m_ay, &c.m_ax}) std::swap((*v)[f], (*v)[f + 1]);
        std::swap(Train_rs::m_arp[f], Train_rs::m_arp[f + 1]);
        std::swap(Train_rs::m_aseq[f], Train_rs::m_aseq[f + 1]);
        for (size_t e = f; e <= f + 1; ++e) {
            Train_rs::m_arp[e] = Rail::length_um(Train_rs::m_ari[e]) - Train_rs::m_arp[e];
            Train_rs::m_ari[e] = RailRef::flip(Train_rs::m_ari[e]);
            Train_rs::m_aseq[e] = sum - Train_rs::m_aseq[e];
        }
        r = behind;
    }
    Obj& o = obj[static_cast<size_t>(ti)];
    const int16_t first = o.m_rs;
    o.m_rs = m_re[static_cast<size_t>(ti)];
    m_re[static_cast<size_t>(ti)] = first;
    // The chain moved back first when the head stood past its rail's end:
    // the drawn positions follow.
    if (back > 0) renewRZYX(ti);

    if (m_SP[static_cast<size_t>(ti)] >= 0) {
        m_SP[static_cast<size_t>(ti)] = 0;
        m_ac[static_cast<size_t>(ti)] = 0;
        m_iNextCount[static_cast<size_t>(ti)] = 0;
        if (sf) trainHooks().searchForm(ti);
    }
    return true;
}

}  // namespace tetsuro::Train
