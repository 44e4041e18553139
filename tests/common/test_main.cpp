// The main of every test program: a scratch game state is current from the
// start, so tests that build tables through the stores' operations without
// a World have somewhere to put them. A World made in a test becomes current
// over it; when that world goes, the scratch state is current again.
#include <gtest/gtest.h>

#include "world/world_state.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    static tetsuro::WorldState scratch;
    tetsuro::setFallbackState(scratch.parts());
    tetsuro::makeCurrent(scratch.parts());
    return RUN_ALL_TESTS();
}
