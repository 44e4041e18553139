/*
 * Keeps the hooks in the shared trains state; installing null restores its NullTrainHooks, whose
 * platform search runs Train::searchForm directly.
 */
#include "trains/train_hooks.h"

#include "trains/train_run_rules.h"
#include "trains/trains_state.h"

namespace tetsuro {


void NullTrainHooks::searchForm(int32_t ti) { Train::searchForm(ti); }

TrainHooks& trainHooks() { return *trainsState().hooks; }

void setTrainHooks(TrainHooks* hooks) { trainsState().hooks = hooks ? hooks : &trainsState().nullHooks; }

}  // namespace tetsuro
