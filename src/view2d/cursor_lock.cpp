/*
 * Moves the view centre, the track cursor, the fine view coordinates and the map cursor onto
 * whatever a CursorLock follows, and sets the lock's cursor height. followCursorLock picks the
 * setter for the lock's kind. Each setter writes the game slots through moveTo and then takes
 * cursorZ from the head car's stored height or from the ground under the point.
 */
#include "view2d/cursor_lock.h"

#include <algorithm>
#include <cmath>

#include "game/slots.h"
#include "map/map.h"
#include "passengers/traveler.h"
#include "trains/train_cars.h"
#include "trains/train_chain.h"
#include "trains/train_queries.h"
#include "trains/train_store.h"

namespace tetsuro::view2d {

namespace {

// A mesh size below 1 is taken as 1; the division truncates toward zero.
int32_t meshOf(int64_t v, int32_t ms) { return int32_t(v / std::max(ms, 1)); }

// The view centre and the track cursor at (y, x), the fine view centre at
// it x 1000, the map cursor on its mesh.
void moveTo(GameSlots& s, int32_t y, int32_t x, int32_t ms) {
    s.m_sdwa[SDWA_VIEW_Y] = y, s.m_sdwa[SDWA_VIEW_X] = x;
    s.m_sdwa[SDWA_TRACK_Y] = y, s.m_sdwa[SDWA_TRACK_X] = x;
    s.m_la[LA_VIEW3D_Y] = int64_t(y) * 1000, s.m_la[LA_VIEW3D_X] = int64_t(x) * 1000;
    // Clamped so that a point far off the map cannot wrap the 16-bit slot.
    s.m_swa[SWA_CURSOR_MY] = int16_t(std::clamp<int32_t>(meshOf(y, ms), INT16_MIN, INT16_MAX));
    s.m_swa[SWA_CURSOR_MX] = int16_t(std::clamp<int32_t>(meshOf(x, ms), INT16_MIN, INT16_MAX));
}

// The ground height is scaled by 1000 and truncated toward zero.
int64_t groundZ1000(int32_t y, int32_t x) { return int64_t(std::trunc(Map::getZ_RYX(y, x) * 1000.0)); }

}  // namespace

void setCursorTrain(GameSlots& s, CursorLock& lock, int32_t ms) {
    const int32_t ti = lock.index;
    if (!Train::isValid(ti) || !Train::isPlaced(ti)) return;
    const auto c = Train::getRCYX(ti, 0);
    moveTo(s, c[0], c[1], ms);
    // Only the train also moves the fine cursor.
    s.m_la[LA_CURSOR3D_Y] = int64_t(c[0]) * 1000, s.m_la[LA_CURSOR3D_X] = int64_t(c[1]) * 1000;
    // Uses the first of the head car's two z entries.
    lock.cursorZ = int64_t(Train_rs::m_az[2 * size_t(Train::headCar(ti))]) * 1000;
}

void setCursorTraveler(GameSlots& s, CursorLock& lock, int32_t ms) {
    // A chain of merges ends within the table's size.
    for (int32_t k = 0; k <= Traveler::size() && Traveler::getMerge(lock.index) >= 0; ++k)
        lock.index = Traveler::getMerge(lock.index);
    const auto p = Traveler::getRYX(lock.index);
    if (!p) {
        lock.kind = CursorLock::Kind::None;
        lock.view = false;
        lock.mapCursor = true;
        return;
    }
    moveTo(s, (*p)[0], (*p)[1], ms);
    lock.cursorZ = groundZ1000((*p)[0], (*p)[1]);
}

void setCursorCar(GameSlots& s, CursorLock& lock, int32_t ms, CarPosition where) {
    // A null position function is treated like a car that is not there.
    const auto p = where ? where(lock.index) : std::nullopt;
    if (!p) return;
    moveTo(s, (*p)[0], (*p)[1], ms);
    lock.cursorZ = groundZ1000((*p)[0], (*p)[1]);
}

void followCursorLock(GameSlots& s, CursorLock& lock, int32_t ms, CarPosition where) {
    switch (lock.kind) {
        case CursorLock::Kind::Train: setCursorTrain(s, lock, ms); break;
        case CursorLock::Kind::Traveler: setCursorTraveler(s, lock, ms); break;
        case CursorLock::Kind::Car: setCursorCar(s, lock, ms, where); break;
        case CursorLock::Kind::None: break;
    }
}

}  // namespace tetsuro::view2d
