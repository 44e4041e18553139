#pragma once
// The block sections a placed train holds: those of every rail from its
// tail to its head, so a section shorter than a car is held while a car's
// body spans it. The cars are contiguous, so the set changes only where the
// head enters a rail or the tail leaves one. Each train keeps the list of
// what it holds, so releasing and claiming again costs O(rails under the
// train) and never scans the section table.
#include <cstdint>

namespace tetsuro::Train {

// The section of piece ref is free or already held by train ti.
bool sectionFreeFor(int32_t ti, int32_t ref);
// Every section from the train's tail to its head is free or its own.
bool sectionsFree(int32_t ti);
// Holds exactly the sections from the tail to the head, renewing the signals of
// the sections that changed hands. A section another train holds is left
// to that train.
void claimSections(int32_t ti);
// Frees everything train ti holds and renews those signals.
void releaseSections(int32_t ti);
// After a track change: every section held by a placed train is freed and
// the trains claim again in record order; a train that finds one of its
// sections taken by an earlier train is taken off the track.
void renewHeisoku();

}  // namespace tetsuro::Train
