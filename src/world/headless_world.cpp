/*
 * Plugs a World's hooks and context into a HeadlessGame and runs game calls with that world
 * active. Starting a free game keeps the game speed set by the empty game's boot.
 */
#include "world/headless_world.h"


namespace tetsuro {

HeadlessGameOptions HeadlessWorld::withHooks(HeadlessGameOptions opt, World& w) {
    opt.hooks = w.hooks();
    opt.context = &w.context();
    return opt;
}

HeadlessWorld::HeadlessWorld(HeadlessGameOptions opt)
    : m_game(std::make_unique<HeadlessGame>(withHooks(opt, m_world))) {
    m_world.bind(m_game->canvas());
}

bool HeadlessWorld::startFreeGame(int my, int mx) {
    auto scope = m_world.activate();
    if (!m_game->startEmptyGame()) return false;
    const int8_t speed = m_game->canvas().slots().m_sba[SBA_GAME_SPEED];
    if (!m_world.startFreeGame(my, mx)) return false;
    // Restores the speed read before World::startFreeGame ran.
    m_game->canvas().slots().m_sba[SBA_GAME_SPEED] = speed;
    return true;
}

bool HeadlessWorld::runTicks(int64_t ticks, int64_t maxSteps) {
    auto scope = m_world.activate();
    return m_game->runTicks(ticks, maxSteps);
}

}  // namespace tetsuro
