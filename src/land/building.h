#pragma once
// The building table: one record per house or office standing on a mesh,
// city-owned (-1) or the company's (0). Slots are reused lowest first and
// the table only grows. Lookups by mesh, the free slots, the houses and
// offices in index order and the building -> property link are indexes
// over the columns, rebuilt on load; LandState::literal switches every
// lookup back to the plain scan it replaces.
#include <cstdint>

#include "land/land_state.h"
#include "support/state_column.h"

namespace tetsuro::Building {

// A company building's slot is saved as a 16-bit property entry.
inline constexpr int32_t kMaxCompanySlot = 32767;

inline constexpr StateVector<&buildingTables, &BuildingTables::m_type> m_type{};
inline constexpr StateVector<&buildingTables, &BuildingTables::m_my> m_my{};
inline constexpr StateVector<&buildingTables, &BuildingTables::m_mx> m_mx{};
inline constexpr StateVector<&buildingTables, &BuildingTables::m_an3> m_an3{};
inline constexpr StateVector<&buildingTables, &BuildingTables::m_id> m_id{};
inline constexpr StateVector<&buildingTables, &BuildingTables::m_owner> m_owner{};

int32_t size();
int32_t count();
bool isValid(int32_t n);

// The slot add() would take for an owner: the lowest free one, else a new
// one; -1 when a company building would land above kMaxCompanySlot.
int32_t slotFor(int32_t owner);
// Whether a company building can go on (my, mx): a slot is free at or
// below kMaxCompanySlot, counting the one the mesh's building would free.
bool companySlotFree(int32_t my, int32_t mx);
// A building of code t on (my, mx): any building on the mesh goes first,
// then the slot of slotFor, facing the road beside it; a company building
// (owner >= 0) also gets a property. -1 (nothing changed) without a slot.
int32_t add(int32_t my, int32_t mx, int32_t t, int32_t id, int32_t owner);
// The same into slot a (grown as needed), without the property: for
// filling a whole map in one pass.
void add_main(int32_t my, int32_t mx, int32_t t, int32_t id, int32_t owner, int32_t a);
// Frees the slot and the property naming it.
void remove(int32_t n);
void remove(int32_t my, int32_t mx);

// The building on a mesh (the lowest slot), -1 when none.
int32_t searchIndex_myx(int32_t my, int32_t mx);
// Its code, -1 when none.
int32_t getType(int32_t my, int32_t mx);
// Company land (code 2), or a mesh holding a company building.
bool isOwner(int32_t my, int32_t mx);
// From the cursor on, wrapping, the next valid house (office); the cursor
// moves past it. -1 when there is none.
int32_t nextHouse();
int32_t nextOffice();

// Facing of a new building on (my, mx) in 3-degree steps, from the road
// next to it: east 30, else north 60, else west 90, else 0.
int32_t facingFromRoads(int32_t my, int32_t mx);
double getAngle(int32_t n);
int32_t getRCY(int32_t n);
int32_t getRCX(int32_t n);

// After loading: owners from the property list (-1 for the rest), the
// cursor back to 0, every index rebuilt.
void renewOwner();
// Every index from the columns.
void rebuildIndexes();
// An empty table.
void reset();

}  // namespace tetsuro::Building

namespace tetsuro::Property {

inline constexpr StateVector<&propertyTables, &PropertyTables::m_bi> m_bi{};

int32_t size();
int32_t count();
bool isValid(int32_t n);
// A property for building bi in the lowest free slot (else a new one).
int32_t add(int32_t bi);
void remove(int32_t n);
// The property naming building bi goes.
void remove_bi(int32_t bi);
// The property naming building bi, -1 when none.
int32_t searchIndex_bi(int32_t bi);
// Grows (or cuts) the table to n slots; new slots are free.
void resize(int32_t n);

}  // namespace tetsuro::Property
