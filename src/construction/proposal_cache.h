#pragma once
// The last proposal, kept while nothing it was read from has changed. The
// panel asks for the proposal at every paint with the same cursor; the walk
// reads pieces, switches, platforms on pieces, elevations, land codes and
// land values, and each of those tables carries a version stamp that every
// writer bumps. The key is the walk's input, those stamps and the sizes and
// hooks the queries depend on, so a hit returns exactly what a fresh walk
// would.
#include <cstdint>
#include <optional>
#include <utility>

#include "rail/track_proposal.h"

namespace tetsuro {

struct ProposalKey {
    ProposalInput in;
    uint64_t pieces = 0, switches = 0, platforms = 0, levels = 0, types = 0, values = 0;
    int32_t my = 0, mx = 0, ms = 0, bms = 0;
    int32_t subMs = 0, subMy = 0, subMx = 0;
    const void* hooks = nullptr;
    friend bool operator==(const ProposalKey&, const ProposalKey&) = default;

    // The key of a walk with input `in` over the current state.
    static ProposalKey of(const ProposalInput& in);
};

class ProposalCache {
public:
    // The cached proposal for the key, if it is the one held.
    const TrackProposal* find(const ProposalKey& key) {
        if (!m_key || !(*m_key == key)) return nullptr;
        ++m_hits;
        return &m_value;
    }
    // Answers served from the cache so far.
    int64_t hits() const { return m_hits; }
    void store(const ProposalKey& key, TrackProposal p) {
        m_key = key;
        m_value = std::move(p);
    }
    // The proposal held (the last stored).
    const TrackProposal& value() const { return m_value; }
    void clear() { m_key.reset(); }

private:
    std::optional<ProposalKey> m_key;
    TrackProposal m_value;
    int64_t m_hits = 0;
};

}  // namespace tetsuro
