/*
 * Checks the building and property tables, the map's land codes and the block points against each
 * other and against fresh scans, and returns the findings as readable lines, dropping any beyond
 * kMaxFindings. It changes no state. The passes run in a fixed order: column lengths (stopping at
 * once on a mismatch), records against their meshes, meshes against the mesh hash, properties
 * against company buildings, block points, then the derived indexes. The propertyOf array filled
 * by the property pass is read again by the index pass, so that pass must stay after it.
 */
#include "land/city_invariants.h"

#include <algorithm>

#include "land/building.h"
#include "map/block.h"
#include "map/land_codes.h"
#include "map/map.h"

namespace tetsuro {

namespace {
// Once this many findings are kept, later ones are dropped, but every check still runs.
constexpr size_t kMaxFindings = 20;
}

std::vector<std::string> checkCityInvariants() {
    std::vector<std::string> out;
    auto bad = [&](std::string s) {
        if (out.size() < kMaxFindings) out.push_back(std::move(s));
    };
    auto mesh = [](int32_t my, int32_t mx) { return "(" + std::to_string(my) + ", " + std::to_string(mx) + ")"; };
    const BuildingTables& b = buildingTables();
    const PropertyTables& p = propertyTables();
    const int32_t n = Building::size();
    // Later loops index these columns by building number, so a length mismatch ends the check
    // before any out-of-range read.
    if (b.m_my.size() != size_t(n) || b.m_mx.size() != size_t(n) || b.m_an3.size() != size_t(n) ||
        b.m_id.size() != size_t(n) || b.m_owner.size() != size_t(n) || b.property.size() != size_t(n)) {
        bad("Building: the columns differ in length");
        return out;
    }

    // Records against the land codes.
    int64_t onMap = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t t = b.m_type[size_t(i)];
        // A negative code marks a free slot, which the land-code and map checks skip.
        if (t < 0) continue;
        const int32_t my = b.m_my[size_t(i)], mx = b.m_mx[size_t(i)];
        if (!LandCodes::isHouse(t) && !LandCodes::isOffice(t))
            bad("Building " + std::to_string(i) + ": code " + std::to_string(t) + " is no house or office");
        // An off-map record cannot be compared with the map, and it is left out of onMap.
        if (!Map::isMYX(my, mx)) {
            bad("Building " + std::to_string(i) + ": mesh " + mesh(my, mx) + " is off the map");
            continue;
        }
        if (Map::getTyp(my, mx) != t)
            bad("Building " + std::to_string(i) + " of code " + std::to_string(t) + ": mesh " + mesh(my, mx) +
                " holds code " + std::to_string(Map::getTyp(my, mx)));
        // Owners are -1 for the city or 0 for the company; any other value is reported.
        if (b.m_owner[size_t(i)] != -1 && b.m_owner[size_t(i)] != 0)
            bad("Building " + std::to_string(i) + ": owner " + std::to_string(b.m_owner[size_t(i)]));
        ++onMap;
    }
    // Every house or office mesh has exactly one record.
    int64_t buildingMeshes = 0;
    // Every house or office code on the map needs a record that byMesh can find.
    for (int32_t y = 0; y < Map::m_my; ++y) {
        const int8_t* row = Map::m_aTyp.data() + Map::meshIndex(y, 0);
        for (int32_t x = 0; x < Map::m_mx; ++x) {
            if (!LandCodes::isHouse(row[x]) && !LandCodes::isOffice(row[x])) continue;
            ++buildingMeshes;
            if (b.byMesh.find(y, x) < 0) bad("mesh " + mesh(y, x) + " of code " + std::to_string(row[x]) + " has no building");
        }
    }
    // Each such mesh was already shown to have a record, so more records on the map than meshes
    // means two records share a mesh.
    if (buildingMeshes != onMap)
        bad("the map has " + std::to_string(buildingMeshes) + " house and office meshes but " + std::to_string(onMap) +
            " buildings stand on the map (a mesh with two?)");

    // Properties and company buildings, one to one.
    std::vector<int32_t> propertyOf(size_t(n), -1);
    // propertyOf maps a building to the first property naming it; a second property naming the
    // same building is reported as a duplicate.
    for (int32_t k = 0; k < Property::size(); ++k) {
        const int32_t bi = p.m_bi[size_t(k)];
        if (bi < 0) continue;
        if (!Building::isValid(bi)) {
            bad("Property " + std::to_string(k) + ": building " + std::to_string(bi) + " is not valid");
            continue;
        }
        if (propertyOf[size_t(bi)] >= 0)
            bad("building " + std::to_string(bi) + " has properties " + std::to_string(propertyOf[size_t(bi)]) + " and " +
                std::to_string(k));
        else propertyOf[size_t(bi)] = k;
        // A property must name a company building (owner 0).
        if (b.m_owner[size_t(bi)] != 0) bad("Property " + std::to_string(k) + ": building " + std::to_string(bi) + " is the city's");
    }
    // The reverse direction: every valid company building needs a property.
    for (int32_t i = 0; i < n; ++i) {
        if (!Building::isValid(i)) continue;
        if (b.m_owner[size_t(i)] == 0 && propertyOf[size_t(i)] < 0)
            bad("company building " + std::to_string(i) + " has no property");
    }

    // Block points against a recount.
    if (Map::m_bms > 0)
        for (int32_t by = 0; by < Block::m_iBY; ++by)
            for (int32_t bx = 0; bx < Block::m_iBX; ++bx) {
                int64_t hp = 0, op = 0;
                // The last block row or column is clipped to the map edge when the map size is not
                // a multiple of m_bms.
                const int32_t y1 = std::min(Map::m_my.get(), (by + 1) * Map::m_bms);
                const int32_t x1 = std::min(Map::m_mx.get(), (bx + 1) * Map::m_bms);
                for (int32_t y = by * Map::m_bms; y < y1; ++y)
                    for (int32_t x = bx * Map::m_bms; x < x1; ++x) {
                        hp += LandCodes::housePoints(Map::getTyp(y, x));
                        op += LandCodes::officePoints(Map::getTyp(y, x));
                    }
                const int32_t bn = Block::getNumber(by, bx);
                // Stored block points stop at 32767, so the recount is clamped the same way before
                // comparing; a recount of 40000 matches a stored 32767.
                if (Block::getHP(bn) != std::min<int64_t>(hp, 32767) || Block::getOP(bn) != std::min<int64_t>(op, 32767))
                    bad("Block (" + std::to_string(by) + ", " + std::to_string(bx) + "): points " +
                        std::to_string(Block::getHP(bn)) + "/" + std::to_string(Block::getOP(bn)) + ", recount " +
                        std::to_string(hp) + "/" + std::to_string(op));
            }

    if (!Block::pointsBitsAgree()) bad("Block: the blocks-with-points bits disagree with the points");

    // The indexes against a scan.
    int64_t valid = 0;
    for (int32_t i = 0; i < n; ++i) {
        const bool v = Building::isValid(i);
        valid += v;
        // The free set must hold exactly the invalid slots, so membership equal to validity is an
        // error.
        if (b.free.contains(i) == v) bad("Building " + std::to_string(i) + ": the free set is wrong");
        const int32_t t = b.m_type[size_t(i)];
        if (b.houses.contains(i) != (v && LandCodes::isHouse(t))) bad("Building " + std::to_string(i) + ": the house set is wrong");
        if (b.offices.contains(i) != (v && LandCodes::isOffice(t)))
            bad("Building " + std::to_string(i) + ": the office set is wrong");
        // Only valid buildings are checked; a valid one must link to the property found in the
        // property pass, or to -1.
        if (b.property[size_t(i)] != (v ? propertyOf[size_t(i)] : -1) && v)
            bad("Building " + std::to_string(i) + ": its property link is " + std::to_string(b.property[size_t(i)]));
        if (!v) continue;
        // The lowest record of a mesh is what the hash names.
        int32_t first = -1;
        const int32_t my = b.m_my[size_t(i)], mx = b.m_mx[size_t(i)];
        if (b.byMesh.find(my, mx) != i) {
            // Linear search for the lowest valid record on this mesh; the hash is only expected to
            // name that one.
            for (int32_t k = 0; k < n && first < 0; ++k)
                if (Building::isValid(k) && b.m_my[size_t(k)] == my && b.m_mx[size_t(k)] == mx) first = k;
            // The mismatch is reported only when this record is the lowest on its mesh, so a
            // second record on a shared mesh is not reported again here.
            if (first == i) bad("Building " + std::to_string(i) + ": the mesh index names " + std::to_string(b.byMesh.find(my, mx)));
        }
    }
    // The hash holds one entry per mesh, so it can never have more entries than there are valid
    // buildings.
    if (b.byMesh.size() > valid) bad("the mesh index holds " + std::to_string(b.byMesh.size()) + " meshes for " + std::to_string(valid) + " buildings");
    // A property slot must be in the free set exactly when it names no building.
    for (int32_t k = 0; k < Property::size(); ++k)
        if (p.free.contains(k) != (p.m_bi[size_t(k)] < 0)) bad("Property " + std::to_string(k) + ": the free set is wrong");
    return out;
}

}  // namespace tetsuro
