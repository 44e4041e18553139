#pragma once
// The current game state: the one place where code that has no reference to
// a world finds the tables of the world that is running.
//
// Every table of a game is a member of the state object a World owns
// (src/world/world_state.h); each library keeps its tables in one struct
// (SubState, MapState, RailState, TrainsState, GameContext). This pointer
// set says which world's structs the tables' names resolve to. A world makes
// itself current for the time of each of its operations (StateScope), so
// several worlds can live in one process and run interleaved. The set is
// switched only by World; nothing else writes it.
namespace tetsuro {

struct SubState;
struct GameContext;
struct MapState;
struct RailState;
struct TrainsState;
struct PassengersState;
struct LandState;

struct StateParts {
    SubState* sub = nullptr;
    GameContext* game = nullptr;
    MapState* map = nullptr;
    RailState* rail = nullptr;
    TrainsState* trains = nullptr;
    PassengersState* passengers = nullptr;
    LandState* land = nullptr;

    friend bool operator==(const StateParts&, const StateParts&) = default;
};

namespace detail {
inline StateParts g_currentState;
// What becomes current when the current world goes away: a test program's
// scratch state, or none.
inline StateParts g_fallbackState;
}

// The parts of the world that is current (all null when none is).
inline const StateParts& currentState() { return detail::g_currentState; }

// Makes a set of parts current until the scope ends, then restores the
// previous set (scopes nest).
class StateScope {
public:
    explicit StateScope(const StateParts& parts) : m_previous(detail::g_currentState) {
        detail::g_currentState = parts;
    }
    ~StateScope() { detail::g_currentState = m_previous; }
    StateScope(const StateScope&) = delete;
    StateScope& operator=(const StateScope&) = delete;

private:
    StateParts m_previous;
};

// Sets the current parts with no scope (a world that stays current, such as
// the one a program or test runs).
inline void makeCurrent(const StateParts& parts) { detail::g_currentState = parts; }

// A world that is going away: when it is current, the fallback becomes current.
inline void releaseCurrent(const StateParts& parts) {
    if (detail::g_currentState == parts) detail::g_currentState = detail::g_fallbackState;
}

// The state to fall back on (test programs set a scratch state).
inline void setFallbackState(const StateParts& parts) { detail::g_fallbackState = parts; }

}  // namespace tetsuro
