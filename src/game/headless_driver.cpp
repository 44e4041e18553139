/*
 * Drives a MainCanvas one timer tick at a time against a VirtualClock. Each step delivers the
 * scripted input that is due, runs the canvas's timer, and paints only when the host recorded an
 * invalidate. It then advances the clock by the wait the tick asked for. Each input goes both to
 * RawInput and to the canvas's handler for that event.
 */
#include "game/headless_driver.h"

#include <algorithm>

namespace tetsuro {

HeadlessDriver::HeadlessDriver(MainCanvas& canvas, VirtualClock& clock, RecordingHost& host, Options opt)
    : m_canvas(canvas), m_clock(clock), m_host(host) {
    // Boot waits for a client size, as it does for a real window.
    m_canvas._wm_size(opt.height, opt.width);
}

void HeadlessDriver::schedule(const ScriptedInput& e) {
    // Searching from m_next leaves delivered events alone. upper_bound puts a new event after
    // others of the same time, so they keep their order, and an event already due is delivered on
    // the next step.
    auto pos = std::upper_bound(m_script.begin() + std::ptrdiff_t(m_next), m_script.end(), e,
                                [](const ScriptedInput& a, const ScriptedInput& b) { return a.atMs < b.atMs; });
    m_script.insert(pos, e);
}

void HeadlessDriver::deliver(const ScriptedInput& e) {
    RawInput& in = m_canvas.input();
    switch (e.kind) {
        case ScriptedInput::KeyDown:
            in.keyDown(e.code);
            m_canvas.directKey(e.code, m_host.ctrlDown());
            break;
        case ScriptedInput::KeyUp: in.keyUp(e.code); break;
        case ScriptedInput::LButtonDown:
            in.buttonDown(0, e.y, e.x);
            m_canvas.wm_LButtonDown();
            break;
        case ScriptedInput::LButtonUp:
            // The canvas handler runs before the release is recorded, the reverse of the
            // button-down order.
            m_canvas.wm_LButtonUp();
            in.buttonUp(0, e.y, e.x);
            break;
        case ScriptedInput::RButtonDown:
            in.buttonDown(1, e.y, e.x);
            m_canvas.wm_RButtonDown();
            break;
        case ScriptedInput::RButtonUp: in.buttonUp(1, e.y, e.x); break;
        case ScriptedInput::MButtonDown: in.buttonDown(2, e.y, e.x); break;
        case ScriptedInput::MButtonUp: in.buttonUp(2, e.y, e.x); break;
        case ScriptedInput::MouseMove:
            // Scripted moves leave the buttons as they are.
            in.mouseMove(e.y, e.x, true, true);
            m_canvas.wm_MouseMove();
            break;
        case ScriptedInput::FocusLost: in.releaseAll(); break;
        case ScriptedInput::Shift: in.shift = e.code != 0; m_host.shift = in.shift; break;
        case ScriptedInput::Ctrl: in.ctrl = e.code != 0; m_host.ctrl = in.ctrl; break;
        case ScriptedInput::WheelUp: m_canvas.wm_MouseWheelUp(); break;
        case ScriptedInput::WheelDown: m_canvas.wm_MouseWheelDown(); break;
    }
}

int HeadlessDriver::step() {
    while (m_next < m_script.size() && m_script[m_next].atMs <= m_clock.nowMs()) deliver(m_script[m_next++]);
    // Once every event is delivered the vector is emptied, so m_next restarts at 0 for later
    // schedules.
    if (m_next == m_script.size() && m_next > 0) {
        m_script.clear();
        m_next = 0;
    }
    const int wait = m_canvas.wm_timer();
    if (m_host.takePendingPaint()) {
        m_canvas.paint(*m_surface);
        ++m_paints;
    }
    ++m_steps;
    // The clock is in milliseconds and the wait in thirds of one: round up so
    // the next tick lands in the next frame, never just before it.
    m_clock.advanceMs(std::max<int64_t>((int64_t(wait) + 2) / 3, 1));
    return wait;
}

bool HeadlessDriver::bootToTitle(int64_t maxSteps) {
    return runUntil([&] { return m_canvas.state() >= STATE_TITLE; }, maxSteps);
}

}  // namespace tetsuro
