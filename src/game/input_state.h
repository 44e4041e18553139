#pragma once
// The raw input the host writes and the canvas reads: the key table, the
// mouse fields with their hold-time protocol, the wheel and the modifiers.
// The host (a window, the headless driver) reports events here; the frame
// step reads the fields and then calls frameSeen().
//
// Taps are latched: a key or button pressed and released between two frame
// steps would otherwise never be seen, so such a release is applied only
// after the next frame step has seen the press.
#include <array>
#include <bitset>
#include <cstdint>

namespace tetsuro {

// Keypad bits the logical keys watch.
enum KeypadBit : int {
    KEYPAD_0 = 0,  // digits 0..9 are bits 0..9
    KEYPAD_ASTERISK = 10,
    KEYPAD_POUND = 11,
    KEYPAD_LEFT = 16,
    KEYPAD_UP = 17,
    KEYPAD_RIGHT = 18,
    KEYPAD_DOWN = 19,
    KEYPAD_SELECT = 20,
    KEYPAD_SOFT1 = 21,
    KEYPAD_SOFT2 = 22,
};

// Key codes are hardware scan codes with the extended-key flag as 0x100.
namespace keycode {
inline constexpr int Esc = 0x01, Enter = 0x1C, Z = 0x2C, X = 0x2D, NumpadEnter = 0x11C, NumpadSlash = 0x135,
                     NumpadPlus = 0x4E, NumpadMinus = 0x4A, NumpadStar = 0x37, Left = 0x14B, Up = 0x148,
                     Right = 0x14D, Down = 0x150, F1 = 0x3B, F2 = 0x3C, F3 = 0x3D, F4 = 0x3E, F5 = 0x3F,
                     F6 = 0x40, F10 = 0x44, F11 = 0x57, F12 = 0x58, Numpad0 = 0x52, Period = 0x34, Space = 0x39,
                     F = 0x21, R = 0x13, S = 0x1F;
}

// The key code of a USB HID keyboard usage (the platform's physical key
// numbering), or -1 for keys the game has no code for. The keypad keys have
// their own usages, so they stay digits whatever the Num Lock state.
int keyCodeFromUsage(int usage);

struct RawInput {
    // Per key code: 0 up, 1..127 down (counts key-down messages, saturating).
    std::array<int8_t, 512> key{};
    int mouseX = 0, mouseY = 0;
    // Where the left button last went down (taken from the button event, not
    // from the mouse position at the next frame step).
    int pressLX = 0, pressLY = 0;
    // Button protocol: 0 idle; 1 at button-down, then growing by the frame's
    // milliseconds up to 4096 while held; -1 at button-up, then shrinking to
    // -4096; consumers write 2 / -2 to mark an event used.
    int mouseL = 0, mouseR = 0, mouseM = 0;
    bool ctrl = false, shift = false;

    // A key-down message (auto-repeat included). With Alt held only F10 is
    // recorded: Alt combinations belong to the window system.
    void keyDown(int code, bool alt = false);
    // A key-up message; held back until a frame step has seen the press.
    void keyUp(int code);
    // Focus lost: every key up, held buttons idle (no click follows).
    void releaseAll();

    // Button events at a pixel position. button: 0 left, 1 right, 2 middle.
    void buttonDown(int button, int y, int x);
    void buttonUp(int button, int y, int x);
    // A move; leftHeld / rightHeld say which buttons the platform reports
    // held. A button not held goes idle, but never before a frame step has
    // seen its release.
    void mouseMove(int y, int x, bool leftHeld, bool rightHeld);

    // Called by the frame step once it has read the fields: releases held
    // back for it apply now.
    void frameSeen();

    // The phone-keypad bit mask built from the key table.
    int32_t keypadState() const;

private:
    std::bitset<512> m_fresh;        // pressed since the last frame step
    std::bitset<512> m_lateRelease;  // released before a frame step saw the press
    int& button(int b) { return b == 0 ? mouseL : b == 1 ? mouseR : mouseM; }
    // Per button (left, right, middle): press not yet seen by a frame step,
    // release waiting for that, -1 not yet seen.
    std::array<bool, 3> m_freshB{}, m_lateB{}, m_unseenUpB{};
};

}  // namespace tetsuro
