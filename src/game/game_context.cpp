/*
 * Setters that store a value in the slot arrays and pass it on to Sub's shared parameters, so both
 * stay in step. Illegal values are dropped and sizes are clamped. putMsg keeps a bounded message
 * log, and initTimeScale derives the time factors.
 */
#include "game/game_context.h"

#include <algorithm>

#include "game/game_state.h"
#include "game/slot_validator.h"
#include "support/sub.h"

namespace tetsuro {

void NullGameView::returnToTitle(const std::string&) { m_state = STATE_TITLE; }

void GameContext::putMsg(const J_String& text, int ms) {
    // After the 65th message the oldest is dropped, but the view still shows every one.
    messages.push_back({text, ms});
    if (messages.size() > 64) messages.pop_front();
    view->showMessage(text, ms);
}

void GameContext::setMapSize(int my, int mx) {
    slots.m_swa[SWA_MAP_MY] = int16_t(std::clamp(my, 0, 32767));
    slots.m_swa[SWA_MAP_MX] = int16_t(std::clamp(mx, 0, 32767));
    Sub::init(slots.m_swa[SWA_MAP_MY], slots.m_swa[SWA_MAP_MX], slots.m_swa[SWA_MESH_SIZE],
              std::clamp<int>(slots.m_sba[SBA_TIME_SCALE], 1, 6));
}

void GameContext::setMeshSize(int size) {
    if (!isLegalMeshSize(size)) return;
    slots.m_swa[SWA_MESH_SIZE] = int16_t(size);
    // A grid of 8 under a new mesh of 4 becomes 4.
    if (slots.m_swa[SWA_GRID] > size) slots.m_swa[SWA_GRID] = int16_t(size);
    Sub::init(slots.m_swa[SWA_MAP_MY], slots.m_swa[SWA_MAP_MX], size,
              std::clamp<int>(slots.m_sba[SBA_TIME_SCALE], 1, 6));
}

void GameContext::setDiaUnit(int minutes) {
    if (!isLegalDiaUnit(minutes)) return;
    slots.m_sba[SBA_DIA_UNIT] = int8_t(minutes);
    Sub::s_sbDiaUnit = int8_t(minutes);
}

void GameContext::setDiaLines(int rows) {
    if (!isLegalDiaLines(rows)) return;
    slots.m_sba[SBA_DIA_LINES] = int8_t(rows);
    Sub::s_sbDiaLines = int8_t(rows);
}

void GameContext::initTimeScale() {
    const int k = std::clamp<int>(slots.m_sba[SBA_TIME_SCALE], 1, 6);
    // k = 2 gives 960, 2 and 2048; k = 1 gives 1920, 1 and 4096.
    timeScale.timeFactor = (int64_t(1) << (6 - k)) * 60;
    timeScale.tsDenominator = int64_t(1) << (k - 1);
    timeScale.diaMax = k == 1 ? 4096 : 2048;
}

}  // namespace tetsuro
