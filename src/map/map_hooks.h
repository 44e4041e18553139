#pragma once
// Where the terrain grid calls into subsystems that plug in later: the 3D
// ground and object caches, the road-crossing labels, the track drawing list
// and the timetable panel. NullMapHooks does nothing (or reports "none"),
// which is what an empty world needs; no caller depends on a faked result.
#include <cstdint>

namespace tetsuro {

class MapHooks {
public:
    virtual ~MapHooks() = default;

    // --- 3D caches ---------------------------------------------------------
    // The ground cache slot of one draw patch (py8 * patch columns + px8).
    virtual void clearGroundID(int32_t patch) = 0;
    // Every ground cache slot.
    virtual void clearGroundIDAll() = 0;
    // The cached 3D objects on one mesh, on a rectangle of meshes, on all.
    virtual void deleteObject_myx(int32_t my, int32_t mx) = 0;
    virtual void deleteObjectRect(int32_t my, int32_t mx, int32_t h, int32_t w) = 0;
    virtual void deleteObjectAll() = 0;
    // The visible area's centre (real units) and scope (draw patches).
    virtual void setCYX(int32_t cy, int32_t cx) = 0;
    virtual void setScope(int32_t patches) = 0;
    // The mesh size changed: 3D cursor, sea plane, vertices of the patches.
    virtual void meshSizeChanged(int32_t ms) = 0;

    // --- roads ---------------------------------------------------------------
    // The road-crossing table and the level-crossing table, re-created for a
    // new map size.
    virtual void initRoadCross() = 0;
    virtual void initCrossing() = 0;
    // Crossing label slots (0 or 1) of a road mesh; -1 for none.
    virtual void setRoadCrossing(int32_t my, int32_t mx, int32_t slot, int32_t ci) = 0;
    virtual int32_t getRoadCrossing(int32_t my, int32_t mx, int32_t slot) const = 0;

    // --- land ------------------------------------------------------------------
    // The land code of a mesh inside the map was written (old may equal
    // new): buildings follow their mesh.
    virtual void landTypeChanged(int32_t my, int32_t mx, int32_t oldCode, int32_t newCode) = 0;

    // --- drawing -------------------------------------------------------------
    // Rebuild the list of track pieces inside the visible real rectangle.
    virtual void renewPutList() = 0;
    // The timetable panel's cell sizes for a map view of height x width
    // pixels (they depend on the font heights).
    virtual void renewDiaSize(int32_t height, int32_t width) = 0;
};

// The stand-in of a map with no world: nothing to tell.
class NullMapHooks : public MapHooks {
public:
    void clearGroundID(int32_t /*patch*/) override {}
    void clearGroundIDAll() override {}
    void deleteObject_myx(int32_t /*my*/, int32_t /*mx*/) override {}
    void deleteObjectRect(int32_t /*my*/, int32_t /*mx*/, int32_t /*h*/, int32_t /*w*/) override {}
    void deleteObjectAll() override {}
    void setCYX(int32_t /*cy*/, int32_t /*cx*/) override {}
    void setScope(int32_t /*patches*/) override {}
    void meshSizeChanged(int32_t /*ms*/) override {}
    void initRoadCross() override {}
    void initCrossing() override {}
    void setRoadCrossing(int32_t /*my*/, int32_t /*mx*/, int32_t /*slot*/, int32_t /*ci*/) override {}
    int32_t getRoadCrossing(int32_t /*my*/, int32_t /*mx*/, int32_t /*slot*/) const override { return -1; }
    void landTypeChanged(int32_t /*my*/, int32_t /*mx*/, int32_t /*oldCode*/, int32_t /*newCode*/) override {}
    void renewPutList() override {}
    void renewDiaSize(int32_t /*height*/, int32_t /*width*/) override {}
};

// The hooks the map code calls. Null restores NullMapHooks. The
// object must outlive its registration.
MapHooks& mapHooks();
void setMapHooks(MapHooks* hooks);

}  // namespace tetsuro
