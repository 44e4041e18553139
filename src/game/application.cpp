/*
 * Keeps a stack of screens with the top one current. A tick runs that screen, and if it asked to
 * close, it is then popped so the screen below may paint.
 */
#include "game/application.h"

namespace tetsuro {

int kvr4q6::wm_timer() {
    if (!m_current) return 300;
    const int wait = m_current->wm_timer();
    if (m_bClose) {
        m_bClose = false;
        popCurrent();
        if (m_current) m_current->m_bWaitingPaint = 0;
    }
    return wait;
}

void kvr4q6::pushCurrent(SurfaceViewEx* v) {
    m_stack.push_back(v);
    m_current = v;
}

void kvr4q6::popCurrent() {
    if (!m_stack.empty()) m_stack.pop_back();
    m_current = m_stack.empty() ? nullptr : m_stack.back();
}

}  // namespace tetsuro
