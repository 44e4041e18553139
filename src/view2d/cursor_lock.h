#pragma once
// The view locked on a moving object: a train, a traveller group or a road
// car. Each time the map is drawn the view centre and the cursors move to
// the followed object; a traveller group that has no position any more ends
// the lock and brings the map cursor back.
#include <array>
#include <cstdint>
#include <optional>

namespace tetsuro {
struct GameSlots;
}

namespace tetsuro::view2d {

struct CursorLock {
    enum class Kind : uint8_t { None, Train, Traveler, Car };
    Kind kind = Kind::None;
    int32_t index = -1;       // train record, traveller record or road car number
    bool view = false;        // the traveller's (or car's) own view is on
    int64_t cursorZ = 0;      // the cursor height x 1000
    bool mapCursor = true;    // the map cursor is shown

    void lockTrain(int32_t ti) { kind = Kind::Train, index = ti, mapCursor = false; }
    void lockTraveler(int32_t t) { kind = Kind::Traveler, index = t, mapCursor = false; }
    void lockCar(int32_t n) { kind = Kind::Car, index = n, mapCursor = false; }
};

// Where road car n stands (real units), none for a car that does not
// exist. Until road traffic exists there are none.
using CarPosition = std::optional<std::array<int32_t, 2>> (*)(int32_t n);
inline std::optional<std::array<int32_t, 2>> noRoadCars(int32_t) { return std::nullopt; }

// The view centre and the track cursor to the head car's centre, the fine
// view centre and fine cursor to it x 1000, the map cursor to its mesh, the
// cursor height to the head car's front end x 1000. A train not on the
// track moves nothing.
void setCursorTrain(GameSlots& s, CursorLock& lock, int32_t meshSize);
// A merged group hands the lock to the group it joined; a group without a
// position ends the lock (its view too) and shows the map cursor. Otherwise
// the view centre and the track cursor go to its point, the fine view
// centre to it x 1000 (not the fine cursor), the map cursor to its mesh and
// the cursor height to the ground there x 1000.
void setCursorTraveler(GameSlots& s, CursorLock& lock, int32_t meshSize);
// As the traveller, at the car's position; a car that is not there moves
// nothing.
void setCursorCar(GameSlots& s, CursorLock& lock, int32_t meshSize, CarPosition where = noRoadCars);
// The one the lock names, if any.
void followCursorLock(GameSlots& s, CursorLock& lock, int32_t meshSize, CarPosition where = noRoadCars);

}  // namespace tetsuro::view2d
