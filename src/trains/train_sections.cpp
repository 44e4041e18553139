/*
 * Tracks which train holds each block section. The sections under a train are gathered into one
 * shared list, each listed once: from its path, or from its cars' rail ends when it has no path.
 * That list is then tested against the holder table, claimed or given up. A shared mark array
 * flags sections already in the list, so every caller of collectNeeded must clear the marks of the
 * listed sections before the next collection. Each train's held list mirrors what it owns in the
 * holder table, and freed sections are logged only when logging is on.
 */
#include "trains/train_sections.h"

#include <vector>

#include "rail/heisoku.h"
#include "rail/rail_sections.h"
#include "trains/train_chain.h"
#include "trains/train_placement.h"

namespace tetsuro::Train {

namespace {


// Mark bit meaning the section is already in sectionNeed for the current collection.
constexpr uint8_t kNeeded = 2;

void fitMarks() {
    // Grows the marks along with the section table, new entries 0; it never shrinks them.
    if (trainTables().sectionMark.size() < static_cast<size_t>(Heisoku::size())) trainTables().sectionMark.resize(static_cast<size_t>(Heisoku::size()), 0);
}

void need(int32_t ref) {
    const int32_t s = Rail::getHS(ref);
    // A piece without a valid section adds nothing, and a section already marked is not listed
    // twice.
    if (!Heisoku::isValid(s) || (trainTables().sectionMark[static_cast<size_t>(s)] & kNeeded) != 0) return;
    trainTables().sectionMark[static_cast<size_t>(s)] |= kNeeded;
    trainTables().sectionNeed.push_back(static_cast<int16_t>(s));
}

// The sections of every rail from the head to the tail into
// trainTables().sectionNeed (each once, marked kNeeded, in that order, which
// is the held list's). The path holds exactly those rails; a train with no
// path yet has all its car ends on the rails listed by the ends themselves.
void collectNeeded(int32_t ti) {
    fitMarks();
    trainTables().sectionNeed.clear();
    const TrainPath& path = m_path[static_cast<size_t>(ti)];
    if (!path.empty()) {
        for (int64_t k = path.newest(); k >= path.oldest(); --k) need(path.at(k));
        return;
    }
    forEachCar(ti, [](int32_t r) {
        for (size_t e = 2 * static_cast<size_t>(r); e <= 2 * static_cast<size_t>(r) + 1; ++e) need(Train_rs::m_ari[e]);
    });
}

void freed(int32_t s) {
    if (trainTables().logFreed) trainTables().sectionFreed.push_back(static_cast<int16_t>(s));
}

bool heldByOther(int32_t ti, int32_t s) {
    // A negative holder means the section is free; a section held by ti itself does not count as
    // taken.
    const int16_t t = Heisoku::m_ti[static_cast<size_t>(s)];
    return t >= 0 && t != ti;
}

}  // namespace

bool sectionFreeFor(int32_t ti, int32_t ref) {
    const int32_t s = Rail::getHS(ref);
    // A piece whose section is not valid never blocks a train.
    return !Heisoku::isValid(s) || !heldByOther(ti, s);
}

bool sectionsFree(int32_t ti) {
    collectNeeded(ti);
    bool free = true;
    // No early return: every listed mark must be cleared, or the next collection would skip these
    // sections as already listed.
    for (int16_t s : trainTables().sectionNeed) {
        if (heldByOther(ti, s)) free = false;
        trainTables().sectionMark[static_cast<size_t>(s)] = 0;
    }
    return free;
}

void claimSections(int32_t ti) {
    collectNeeded(ti);
    std::vector<int16_t>& held = m_held[static_cast<size_t>(ti)];
    // Gives up what was held but is no longer under the train (its mark unset), and only where ti
    // is still the holder.
    for (int16_t s : held) {
        if (!Heisoku::isValid(s) || (trainTables().sectionMark[static_cast<size_t>(s)] & kNeeded) != 0) continue;
        if (Heisoku::m_ti[static_cast<size_t>(s)] == ti) {
            Heisoku::m_ti[static_cast<size_t>(s)] = -1;
            Heisoku::renewSignal(s);
            freed(s);
        }
    }
    // The held list is rebuilt in sectionNeed order, from head to tail, skipping sections another
    // train holds.
    held.clear();
    for (int16_t s : trainTables().sectionNeed) {
        trainTables().sectionMark[static_cast<size_t>(s)] = 0;
        if (heldByOther(ti, s)) continue;
        held.push_back(s);
        // Signals are renewed only where the holder actually changes.
        if (Heisoku::m_ti[static_cast<size_t>(s)] != ti) {
            Heisoku::m_ti[static_cast<size_t>(s)] = static_cast<int16_t>(ti);
            Heisoku::renewSignal(s);
        }
    }
}

void releaseSections(int32_t ti) {
    std::vector<int16_t>& held = m_held[static_cast<size_t>(ti)];
    for (int16_t s : held) {
        // A section now invalid or already held by another train is left alone.
        if (Heisoku::isValid(s) && Heisoku::m_ti[static_cast<size_t>(s)] == ti) {
            Heisoku::m_ti[static_cast<size_t>(s)] = -1;
            Heisoku::renewSignal(s);
            freed(s);
        }
    }
    held.clear();
}

void renewHeisoku() {
    // Sections held before; those nobody claims again need their signals renewed.
    trainTables().sectionWas.clear();
    // Every holder is cleared first, so the placed trains claim from an empty table.
    for (int32_t s = 0; s < Heisoku::size(); ++s) {
        int16_t& t = Heisoku::m_ti[static_cast<size_t>(s)];
        if (t < 0) continue;
        trainTables().sectionWas.push_back(static_cast<int16_t>(s));
        t = -1;
    }
    for (int32_t ti = 0; ti < size(); ++ti) m_held[static_cast<size_t>(ti)].clear();
    // Trains claim in index order, so where two overlap the later one is taken off.
    for (int32_t ti = 0; ti < size(); ++ti) {
        if (!isPlaced(ti)) continue;
        if (!sectionsFree(ti)) {
            setNonPlacement(ti);
            continue;
        }
        claimSections(ti);
    }
    // Reclaimed sections had their signals renewed by claimSections; those left free are renewed
    // here.
    for (int16_t s : trainTables().sectionWas) {
        if (Heisoku::m_ti[static_cast<size_t>(s)] < 0) Heisoku::renewSignal(s);
    }
}

}  // namespace tetsuro::Train
