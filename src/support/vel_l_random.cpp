/*
 * Routes VelL's random numbers through the second source kept in SubState.
 */
#include "support/vel_l_random.h"

#include "support/sub.h"

namespace tetsuro::VelL {

RandomSource& randomSource() { return subState().velLRandom; }

int32_t RND_get(int32_t n) { return randomSource().get(n); }

}  // namespace tetsuro::VelL
