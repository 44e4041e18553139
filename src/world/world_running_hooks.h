#pragma once
// What running tells a world. Nothing of the world listens yet (travellers
// and panels come later); observers such as the event log or a test's
// recorder join in order and hear every call after the world's own work.
#include <algorithm>
#include <vector>

#include "trains/train_running.h"

namespace tetsuro {

class WorldRunningHooks final : public RunningHooks {
public:
    void addObserver(RunningHooks* o) {
        if (o != nullptr && std::find(m_observers.begin(), m_observers.end(), o) == m_observers.end())
            m_observers.push_back(o);
    }
    void removeObserver(RunningHooks* o) { std::erase(m_observers, o); }

    void arrived(int32_t ti, int32_t fi, int64_t clock) override {
        for (RunningHooks* o : m_observers) o->arrived(ti, fi, clock);
    }
    void departed(int32_t ti, int32_t fi, int64_t clock) override {
        for (RunningHooks* o : m_observers) o->departed(ti, fi, clock);
    }
    void takenOff(int32_t ti, int64_t clock) override {
        for (RunningHooks* o : m_observers) o->takenOff(ti, clock);
    }
    void alight(int32_t ti, int32_t fi) override {
        for (RunningHooks* o : m_observers) o->alight(ti, fi);
    }
    void board(int32_t ti, int32_t fi) override {
        for (RunningHooks* o : m_observers) o->board(ti, fi);
    }
    void travellersAdvance(int64_t ticks) override {
        for (RunningHooks* o : m_observers) o->travellersAdvance(ticks);
    }
    void selectTrain(int32_t ti) override {
        for (RunningHooks* o : m_observers) o->selectTrain(ti);
    }
    void headOnPlatform(int32_t ti, int32_t fi) override {
        for (RunningHooks* o : m_observers) o->headOnPlatform(ti, fi);
    }

private:
    std::vector<RunningHooks*> m_observers;
};

}  // namespace tetsuro
