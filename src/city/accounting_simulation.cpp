#include "city/accounting_simulation.h"

#include "city/date_update.h"
#include "city/finance.h"
#include "support/scope_timers.h"

namespace tetsuro {

bool AccountingSimulation::putDT(MainCanvas&) {
    // The books are bound to the game they keep (the world binds them).
    ScopedCpuNs time(m_timeNs);
    return tetsuro::putDT(m_finance);
}

}  // namespace tetsuro
