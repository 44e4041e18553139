#pragma once
// The game's state that is not a table: the four slot arrays (settings, the
// clock, money counters), the canvas's random source, the time-scale
// factors, the financial-standing flags and the messages the simulation
// posted. Part of each world's state; the canvas drives a world through it
// and shows what it posts.
#include <cstdint>
#include <deque>

#include "game/game_view.h"
#include "game/slots.h"
#include "support/current_state.h"
#include "support/j_string.h"
#include "support/random_source.h"

namespace tetsuro {

// Time factors derived from the time scale; the trains, travellers and road
// cars read them.
struct TimeScaleFactors {
    int64_t timeFactor = 120;   // 2^(6 - k) x 60
    int64_t tsDenominator = 16; // 2^(k - 1)
    int diaMax = 2048;          // timetable entries per train
};

struct PostedMessage {
    J_String text;
    int ms = 0;
};

struct GameContext {
    GameSlots slots;
    RandomSource random{RandomSource::Variant::Canvas};
    TimeScaleFactors timeScale;  // derived from SBA_TIME_SCALE
    // Financial standing shown so far (capital band 0..4, 5 bankruptcy
    // decided, 6 announced): bands 5 and 6 hold until a new game or load.
    int capitalState = 0;
    // The year-end panels: status, then accounts, each for a while.
    int accountWait = 0;
    int account = 0;
    int cStatus = 0;
    // Messages posted by the simulation, oldest first (the last 64 kept),
    // for observers such as the command line; the view shows each at once.
    std::deque<PostedMessage> messages;
    // Where the game is shown; never null. Without a canvas the context's
    // own NullGameView keeps the flow state.
    NullGameView noView;
    GameView* view = &noView;

    GameContext() { slots.reset(); }
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    int64_t clock() const { return slots.m_la[LA_CLOCK]; }
    void putMsg(const J_String& text, int ms);
    void requestPaint() { view->requestPaint(); }

    // Settings that keep the shared parameters (Sub) in step with the slots.
    void setMapSize(int my, int mx);
    void setMeshSize(int size);
    void setDiaUnit(int minutes);
    void setDiaLines(int rows);
    void initTimeScale();

    // Every column that belongs to the game (the checksum). The game speed
    // and frame rate are presentation and left out.
    template <class F>
    void forEachColumn(F&& f) {
        f("slots", slots), f("random", random), f("capitalState", capitalState);
    }
};

inline GameContext& gameContext() { return *currentState().game; }

}  // namespace tetsuro
