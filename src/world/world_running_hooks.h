#pragma once
// What running tells a world: groups board at the end of a stop and pay and
// get off at its start; the travellers move with the trains' steps
// and stand at the game clock whenever a train does something (so that
// whatever happens is told in the order of the game's ticks); observers such as the event log or a test's
// recorder join in order and hear every call after the world's own work.
#include <algorithm>
#include <vector>

#include "game/slots.h"
#include "passengers/boarding.h"
#include "passengers/traveler.h"
#include "trains/platform_store.h"
#include "support/sub.h"
#include "trains/train_running.h"
#include "world/simulation_times.h"

namespace tetsuro {

class WorldRunningHooks final : public RunningHooks {
public:
    void addObserver(RunningHooks* o) {
        if (o != nullptr && std::find(m_observers.begin(), m_observers.end(), o) == m_observers.end())
            m_observers.push_back(o);
    }
    void removeObserver(RunningHooks* o) { std::erase(m_observers, o); }

    void arrived(int32_t ti, int32_t fi, int64_t clock) override {
        catchUp();
        for (RunningHooks* o : m_observers) o->arrived(ti, fi, clock);
    }
    void departed(int32_t ti, int32_t fi, int64_t clock) override {
        catchUp();
        for (RunningHooks* o : m_observers) o->departed(ti, fi, clock);
    }
    void takenOff(int32_t ti, int64_t clock) override {
        catchUp();
        for (RunningHooks* o : m_observers) o->takenOff(ti, clock);
    }
    void alight(int32_t ti, int32_t fi) override {
        catchUp();
        if (m_finance != nullptr && m_trains != nullptr) {
            ScopedNs time(timer(&SimulationTimes::wallBoarding));
            AlightRecord r = Boarding::trainGetOff(ti, Form::getSt(fi), clock(), *m_finance, *m_trains);
            r.form = fi, r.clock = clock();
            passengersState().lastAlight = std::move(r);
        }
        for (RunningHooks* o : m_observers) o->alight(ti, fi);
    }
    void board(int32_t ti, int32_t fi) override {
        catchUp();
        {
            ScopedNs time(timer(&SimulationTimes::wallBoarding));
            BoardRecord r = Boarding::takeTrain(ti, fi);
            r.clock = clock();
            passengersState().lastBoard = r;
        }
        for (RunningHooks* o : m_observers) o->board(ti, fi);
    }
    void travellersAdvance(int64_t ticks) override {
        catchUp();
        for (RunningHooks* o : m_observers) o->travellersAdvance(ticks);
    }
    void selectTrain(int32_t ti) override {
        Boarding::selectTrain(ti);
        for (RunningHooks* o : m_observers) o->selectTrain(ti);
    }
    void headOnPlatform(int32_t ti, int32_t fi) override {
        for (RunningHooks* o : m_observers) o->headOnPlatform(ti, fi);
    }

    // Fares go into the fund and the trains' income.
    void setBooks(Finance* finance, TrainController* trains) { m_finance = finance, m_trains = trains; }
    // Time the travellers' movement and the boarding into times (null: off).
    void setTimes(SimulationTimes* times) { m_times = times; }

private:
    static int64_t clock() { return Sub::m_la.get()[LA_CLOCK]; }
    void catchUp() {
        ScopedNs time(timer(&SimulationTimes::wallTravellerMovement));
        Traveler::advanceTo(clock());
    }
    int64_t* timer(int64_t SimulationTimes::*field) {
        if (m_times == nullptr) return nullptr;
        ++m_times->hookCalls;
        if (field == &SimulationTimes::wallBoarding) ++m_times->boardingCalls;
        return &(m_times->*field);
    }

    Finance* m_finance = nullptr;
    TrainController* m_trains = nullptr;
    SimulationTimes* m_times = nullptr;
    std::vector<RunningHooks*> m_observers;
};

}  // namespace tetsuro
