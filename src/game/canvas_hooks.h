#pragma once
// Where the frame cycle calls into subsystems that plug in later. Every
// interface is pure: a world implements each one in full (the compiler
// checks that nothing is left out). The Null classes are the explicit
// stand-ins for a canvas with no world; they never fake a result a caller
// depends on (advanceTrain still moves the clock, so the hourly and daily
// events keep firing in an empty world).
#include <cstdint>

#include "game/command_result.h"

namespace tetsuro {

class MainCanvas;
class Graphics;

// The simulation pieces of one step, in the order the step runs them.
class SimulationHooks {
public:
    virtual ~SimulationHooks() = default;
    // Moves trains (and with them the clock) by at most step ticks; returns
    // the ticks actually simulated, which may be fewer.
    virtual int64_t advanceTrain(MainCanvas& c, int64_t step) = 0;
    virtual void carAdvance(MainCanvas&, int64_t ticks) = 0;
    virtual bool isDriving(const MainCanvas&) const = 0;
    virtual void driveView(MainCanvas&) = 0;
    // Hourly: trip demand, eviction, sending travellers, city growth.
    virtual void renewPassenger(MainCanvas&, int hourOfDay) = 0;
    virtual void renewDestination(MainCanvas&, int mode) = 0;
    virtual void depart(MainCanvas&) = 0;
    virtual void develop(MainCanvas&) = 0;
    // The date update with the day, month and business-year accounting;
    // true when a business year has just closed.
    virtual bool putDT(MainCanvas&) = 0;
};

// The view: scene building, the drawn map area, and what each state draws.
class ViewHooks {
public:
    virtual ~ViewHooks() = default;
    // Builds up to n more 3D scene objects.
    virtual void put3DCreate(MainCanvas&, int n) = 0;
    // Whether the visible map area has moved since it was last built.
    virtual bool setPutArea(MainCanvas&) = 0;
    // Rebuilds the drawn map area; false while more work remains.
    virtual bool renewPutArea(MainCanvas&) = 0;
    // Changes the map view's scale by a and recomputes the zoom; true when
    // the view changed.
    virtual bool renewBlockSize(MainCanvas&, int a) = 0;
    virtual void execPaintMain(MainCanvas&, Graphics&) = 0;
    // Fonts, window layout and the function-key bar for a new client size.
    virtual void layout(MainCanvas&) = 0;
    // Boot: create the windows and the 3D draw tables.
    virtual void setScreen(MainCanvas&) = 0;
    virtual void createDrawTables(MainCanvas&) = 0;
    virtual bool loadResource(MainCanvas&) = 0;
};

// The game states' logic and the player's commands.
class StateHooks {
public:
    virtual ~StateHooks() = default;
    // Logic of every state except play.
    virtual void stateLogic(MainCanvas&, int state, int ms) = 0;
    // Play: the player's commands for this frame.
    virtual void keyMain(MainCanvas&, int ms) = 0;
    virtual void clickFuncArea(MainCanvas&) = 0;
    // Boot: restore the saved settings of the current save slot.
    virtual void loadSettings(MainCanvas&) = 0;
    // Play: the save question was answered or the title is shown again.
    virtual void returnToTitle(MainCanvas&) = 0;
    // The player's save (Ctrl+S, the exit question) and load (Ctrl+F) of
    // the current save slot; the message says why one failed.
    virtual CommandResult saveGame(MainCanvas&) = 0;
    virtual CommandResult loadGame(MainCanvas&) = 0;
    // Ctrl+R: reads the rolling-stock catalogue again and swaps it in only
    // when it holds every type the trains use.
    virtual CommandResult reloadCatalogue(MainCanvas&) = 0;
};

// The stand-ins of a canvas with no world: the clock moves, nothing else
// happens, nothing is drawn.
class NullSimulationHooks : public SimulationHooks {
public:
    int64_t advanceTrain(MainCanvas& c, int64_t step) override;
    void carAdvance(MainCanvas&, int64_t) override {}
    bool isDriving(const MainCanvas&) const override { return false; }
    void driveView(MainCanvas&) override {}
    void renewPassenger(MainCanvas&, int) override {}
    void renewDestination(MainCanvas&, int) override {}
    void depart(MainCanvas&) override {}
    void develop(MainCanvas&) override {}
    bool putDT(MainCanvas&) override { return false; }
};

class NullViewHooks : public ViewHooks {
public:
    void put3DCreate(MainCanvas&, int) override {}
    bool setPutArea(MainCanvas&) override { return false; }
    bool renewPutArea(MainCanvas&) override { return true; }
    bool renewBlockSize(MainCanvas&, int) override { return false; }
    void execPaintMain(MainCanvas&, Graphics&) override {}
    void layout(MainCanvas&) override {}
    void setScreen(MainCanvas&) override {}
    void createDrawTables(MainCanvas&) override {}
    bool loadResource(MainCanvas&) override { return true; }
};

class NullStateHooks : public StateHooks {
public:
    void stateLogic(MainCanvas&, int, int) override {}
    void keyMain(MainCanvas&, int) override {}
    void clickFuncArea(MainCanvas&) override {}
    void loadSettings(MainCanvas&) override {}
    void returnToTitle(MainCanvas&) override {}
    // There is no save format yet: saving and loading fail and say so.
    CommandResult saveGame(MainCanvas&) override;
    CommandResult loadGame(MainCanvas&) override;
    CommandResult reloadCatalogue(MainCanvas&) override;
};

}  // namespace tetsuro
