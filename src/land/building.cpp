/*
 * Keeps the building and property tables held in BuildingTables and PropertyTables. Each building
 * is a slot across parallel columns, where type -1 marks a free slot, and each property slot names
 * a building by its index. Every add and remove updates the columns and the derived indexes
 * together: by mesh, free slots, houses, offices and the building-to-property link. rebuildIndexes
 * recomputes those indexes from the columns alone. When landState().literal is set, slot choice
 * and lookups scan the columns instead, and each removal is reported to landState().observer with
 * the current cause.
 */
#include "land/building.h"

#include <numbers>

#include "map/land_codes.h"
#include "map/map.h"

namespace tetsuro {

const char* landCauseName(LandCause c) {
    switch (c) {
        case LandCause::Develop: return "develop";
        case LandCause::Command: return "command";
        // LandChange, and any value outside the switch, falls through to "land_change".
        case LandCause::LandChange: break;
    }
    return "land_change";
}

namespace Building {

namespace {

BuildingTables& T() { return buildingTables(); }
bool literal() { return landState().literal; }

// Callers set the columns first, because the mesh and the code are read back from them here.
void indexValid(BuildingTables& t, int32_t n) {
    t.byMesh.put(t.m_my[size_t(n)], t.m_mx[size_t(n)], n);
    t.free.erase(n);
    const int32_t c = t.m_type[size_t(n)];
    if (LandCodes::isHouse(c)) t.houses.insert(n);
    if (LandCodes::isOffice(c)) t.offices.insert(n);
}

// New slots are empty (type -1, owner -1, no property) and join the free set; an n no larger than
// the current size changes nothing.
void grow(BuildingTables& t, int32_t n) {
    const size_t old = t.m_type.size();
    if (size_t(n) <= old) return;
    t.m_type.resize(size_t(n), -1);
    t.m_my.resize(size_t(n), 0);
    t.m_mx.resize(size_t(n), 0);
    t.m_an3.resize(size_t(n), 0);
    t.m_id.resize(size_t(n), 0);
    t.m_owner.resize(size_t(n), -1);
    t.property.resize(size_t(n), -1);
    for (size_t i = old; i < size_t(n); ++i) t.free.insert(int32_t(i));
}

// The casts narrow the type, facing and owner to 8 bits and the mesh to 16 bits. The facing
// reflects the roads at this moment and is not updated later.
void store(BuildingTables& t, int32_t a, int32_t my, int32_t mx, int32_t type, int32_t id, int32_t owner) {
    t.m_type[size_t(a)] = int8_t(type);
    t.m_my[size_t(a)] = int16_t(my);
    t.m_mx[size_t(a)] = int16_t(mx);
    t.m_an3[size_t(a)] = int8_t(facingFromRoads(my, mx));
    t.m_id[size_t(a)] = id;
    t.m_owner[size_t(a)] = int8_t(owner);
    indexValid(t, a);
}

// In the scan, five slots with houses at 1 and 3 and the cursor at 2 give 3 and move the cursor to
// 4; the next call wraps round to 1. A cursor left equal to size() goes back to 0 on the next
// call.
int32_t nextOfKind(bool house) {
    BuildingTables& t = T();
    const int32_t n = size();
    if (n == 0) return -1;
    if (t.m_ni < 0 || t.m_ni >= n) t.m_ni = 0;
    int32_t found = -1;
    if (literal()) {
        for (int32_t k = 0; k < n; ++k) {
            const int32_t i = (t.m_ni + k) % n;
            const int32_t c = t.m_type[size_t(i)];
            if (house ? LandCodes::isHouse(c) : LandCodes::isOffice(c)) {
                found = i;
                break;
            }
        }
    } else {
        found = (house ? t.houses : t.offices).nextWrapping(t.m_ni);
    }
    if (found >= 0) t.m_ni = found + 1;
    return found;
}

}  // namespace

int32_t size() { return int32_t(T().m_type.size()); }

int32_t count() { return size() - int32_t(T().free.count()); }

bool isValid(int32_t n) { return n >= 0 && n < size() && T().m_type[size_t(n)] >= 0; }

int32_t slotFor(int32_t owner) {
    int32_t a = -1;
    if (literal()) {
        for (int32_t i = 0; i < size() && a < 0; ++i)
            if (T().m_type[size_t(i)] < 0) a = i;
    } else {
        a = T().free.first();
    }
    if (a < 0) a = size();
    // Only company buildings are limited; a city building may take any slot, including a new one
    // past kMaxCompanySlot.
    return owner >= 0 && a > kMaxCompanySlot ? -1 : a;
}

bool companySlotFree(int32_t my, int32_t mx) {
    // Even when the lowest free slot is too high, a mesh whose own building sits at or below the
    // limit still passes, because add() frees that building first.
    if (slotFor(0) >= 0) return true;
    const int32_t n = searchIndex_myx(my, mx);
    return n >= 0 && n <= kMaxCompanySlot;
}

int32_t add(int32_t my, int32_t mx, int32_t t, int32_t id, int32_t owner) {
    // The check runs before anything is removed, so a refused company building leaves the mesh as
    // it was.
    if (owner >= 0 && !companySlotFree(my, mx)) return -1;
    // Clearing the mesh before choosing a slot lets the new building reuse the slot this frees.
    // With the mesh's building in slot 2 and slot 5 the lowest other free slot, the new building
    // goes into slot 2.
    remove(my, mx);
    const int32_t a = slotFor(owner);
    BuildingTables& b = T();
    // Growing also lengthens the property link, which Property::add writes only within range, so
    // it must come before that call.
    grow(b, a + 1);
    store(b, a, my, mx, t, id, owner);
    if (owner >= 0) Property::add(a);
    return a;
}

void add_main(int32_t my, int32_t mx, int32_t t, int32_t id, int32_t owner, int32_t a) {
    if (a < 0) return;
    remove(my, mx);
    BuildingTables& b = T();
    grow(b, a + 1);
    // Slot a may hold a building on another mesh; that building, its property and an observer
    // report go before the slot is overwritten.
    if (isValid(a)) remove(a);
    store(b, a, my, mx, t, id, owner);
}

void remove(int32_t n) {
    if (!isValid(n)) return;
    BuildingTables& t = T();
    const int32_t my = t.m_my[size_t(n)], mx = t.m_mx[size_t(n)], code = t.m_type[size_t(n)];
    Property::remove_bi(n);
    // With a doubled mesh the index may name another slot, so the entry is erased only when it
    // names n.
    if (t.byMesh.find(my, mx) == n) t.byMesh.erase(my, mx);
    t.houses.erase(n);
    t.offices.erase(n);
    t.free.insert(n);
    // Only type and owner are reset. The old mesh and id stay in the columns but are ignored,
    // because type -1 marks the slot free.
    t.m_type[size_t(n)] = -1;
    t.m_owner[size_t(n)] = -1;
    landState().observer->removed(my, mx, code, landState().cause);
}

void remove(int32_t my, int32_t mx) {
    // Normally one building per mesh; the loop also clears a doubled one.
    for (int32_t n = searchIndex_myx(my, mx); n >= 0; n = searchIndex_myx(my, mx)) remove(n);
}

int32_t searchIndex_myx(int32_t my, int32_t mx) {
    if (literal()) {
        const BuildingTables& t = T();
        for (int32_t i = 0; i < size(); ++i)
            if (t.m_type[size_t(i)] >= 0 && t.m_my[size_t(i)] == my && t.m_mx[size_t(i)] == mx) return i;
        return -1;
    }
    // Coordinates outside 0..32767 cannot be stored in the 16-bit mesh columns, so they give -1
    // without a lookup.
    if (my < 0 || mx < 0 || my > 32767 || mx > 32767) return -1;
    return T().byMesh.find(my, mx);
}

int32_t getType(int32_t my, int32_t mx) {
    const int32_t n = searchIndex_myx(my, mx);
    return n >= 0 ? T().m_type[size_t(n)] : -1;
}

bool isOwner(int32_t my, int32_t mx) {
    if (Map::getTyp(my, mx) == LAND_OWNED) return true;
    const int32_t n = searchIndex_myx(my, mx);
    return n >= 0 && T().m_owner[size_t(n)] >= 0;
}

int32_t nextHouse() { return nextOfKind(true); }
int32_t nextOffice() { return nextOfKind(false); }

int32_t facingFromRoads(int32_t my, int32_t mx) {
    // The neighbours are checked in this order and the first road wins; (my - 1, mx) is never
    // looked at. In getAngle, 30 times pi/60 gives pi/2 radians.
    if (LandCodes::isRoad(Map::getTyp(my, mx + 1))) return 30;
    if (LandCodes::isRoad(Map::getTyp(my + 1, mx))) return 60;
    if (LandCodes::isRoad(Map::getTyp(my, mx - 1))) return 90;
    return 0;
}

double getAngle(int32_t n) { return double(T().m_an3[size_t(n)]) * std::numbers::pi / 60.0; }
// Returns the centre of the mesh in the map's finer units. With m_ms of 10, mesh row 3 gives 3 *
// 10 + 5 = 35.
int32_t getRCY(int32_t n) { return T().m_my[size_t(n)] * Map::m_ms + Map::m_ms / 2; }
int32_t getRCX(int32_t n) { return T().m_mx[size_t(n)] * Map::m_ms + Map::m_ms / 2; }

void rebuildIndexes() {
    BuildingTables& t = T();
    const size_t n = t.m_type.size();
    // m_type fixes the slot count; the other columns are cut or padded to its length.
    t.m_my.resize(n, 0), t.m_mx.resize(n, 0), t.m_an3.resize(n, 0), t.m_id.resize(n, 0), t.m_owner.resize(n, -1);
    t.byMesh.clear(), t.free.clear(), t.houses.clear(), t.offices.clear();
    t.property.assign(n, -1);
    // Highest first, so the lowest slot of a doubled mesh is the one kept.
    for (size_t i = n; i-- > 0;) {
        if (t.m_type[i] >= 0) indexValid(t, int32_t(i));
        else t.free.insert(int32_t(i));
    }
    PropertyTables& p = propertyTables();
    p.free.clear();
    // Free property slots are collected again. For each building, the lowest property naming it
    // becomes the link, and a property naming a slot past the table stays unlinked.
    for (size_t i = 0; i < p.m_bi.size(); ++i) {
        const int32_t bi = p.m_bi[i];
        if (bi < 0) p.free.insert(int32_t(i));
        else if (size_t(bi) < n && t.property[size_t(bi)] < 0) t.property[size_t(bi)] = int32_t(i);
    }
}

void renewOwner() {
    BuildingTables& t = T();
    t.m_owner.assign(t.m_type.size(), -1);
    // A building is the company's exactly when some property names it and its slot is valid; every
    // other building becomes city-owned.
    for (const int16_t bi : propertyTables().m_bi)
        if (bi >= 0 && size_t(bi) < t.m_owner.size() && t.m_type[size_t(bi)] >= 0) t.m_owner[size_t(bi)] = 0;
    t.m_ni = 0;
    rebuildIndexes();
}

void reset() {
    BuildingTables& t = T();
    t.m_type.clear(), t.m_my.clear(), t.m_mx.clear(), t.m_an3.clear(), t.m_id.clear(), t.m_owner.clear();
    t.m_ni = 0;
    propertyTables().m_bi.clear();
    rebuildIndexes();
}

}  // namespace Building

namespace Property {

namespace {
PropertyTables& P() { return propertyTables(); }
bool literal() { return landState().literal; }
}  // namespace

int32_t size() { return int32_t(P().m_bi.size()); }
int32_t count() { return size() - int32_t(P().free.count()); }
bool isValid(int32_t n) { return n >= 0 && n < size() && P().m_bi[size_t(n)] >= 0; }

// A new slot is appended when none is free, and there is no slot limit. The building's link is set
// only when bi lies inside the building table.
int32_t add(int32_t bi) {
    PropertyTables& p = P();
    int32_t a = -1;
    if (literal()) {
        for (int32_t i = 0; i < size() && a < 0; ++i)
            if (p.m_bi[size_t(i)] < 0) a = i;
    } else {
        a = p.free.first();
    }
    if (a < 0) {
        a = size();
        p.m_bi.push_back(-1);
    }
    p.m_bi[size_t(a)] = int16_t(bi);
    p.free.erase(a);
    auto& link = buildingTables().property;
    if (bi >= 0 && size_t(bi) < link.size()) link[size_t(bi)] = a;
    return a;
}

void remove(int32_t n) {
    if (!isValid(n)) return;
    PropertyTables& p = P();
    const int32_t bi = p.m_bi[size_t(n)];
    auto& link = buildingTables().property;
    // The link is cleared only when it names this property, since another property may still name
    // the same building.
    if (size_t(bi) < link.size() && link[size_t(bi)] == n) link[size_t(bi)] = -1;
    p.m_bi[size_t(n)] = -1;
    p.free.insert(n);
}

void remove_bi(int32_t bi) {
    for (int32_t n = searchIndex_bi(bi); n >= 0; n = searchIndex_bi(bi)) remove(n);
}

int32_t searchIndex_bi(int32_t bi) {
    if (bi < 0) return -1;
    if (literal()) {
        for (int32_t i = 0; i < size(); ++i)
            if (P().m_bi[size_t(i)] == bi) return i;
        return -1;
    }
    const auto& link = buildingTables().property;
    return size_t(bi) < link.size() ? link[size_t(bi)] : -1;
}

void resize(int32_t n) {
    if (n < 0) return;
    PropertyTables& p = P();
    const int32_t old = size();
    // The properties being cut are removed first, while their entries still exist, so their links
    // are cleared. remove() adds them to the free set, so they are erased from it after the
    // truncation.
    for (int32_t i = n; i < old; ++i) remove(i);
    p.m_bi.resize(size_t(n), -1);
    for (int32_t i = old; i < n; ++i) p.free.insert(i);
    for (int32_t i = n; i < old; ++i) p.free.erase(i);
}

}  // namespace Property

}  // namespace tetsuro
