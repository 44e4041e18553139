/*
 * Keeps the raw keyboard and mouse state that a frame reads, and maps USB HID usages to the key
 * codes it is indexed by. A press and release that fall between two frames are not lost: the
 * release is held back until frameSeen, so the frame still sees the press and frameSeen then
 * applies the release. Buttons read 1 when pressed, -1 when just released and 0 when up.
 * keypadState folds held keys into a bit mask.
 */
#include "game/input_state.h"

#include <initializer_list>

namespace tetsuro {

namespace {
struct KeypadMap {
    int bit;
    std::initializer_list<int> codes;
};

// Each bit of keypadState is set when any one of its listed codes is held.
const KeypadMap kKeypad[] = {
    {0, {0x52, 0x01}},       {1, {0x4F, 0x3B}},           {2, {0x50, 0x3C}},       {3, {0x51, 0x3D}},
    {4, {0x4B, 0x3E}},       {5, {0x4C, 0x3F}},           {6, {0x4D, 0x40}},       {7, {0x47, 0x41}},
    {8, {0x48, 0x42}},       {9, {0x49, 0x43}},           {10, {0x37, 0x28, 0x44}}, {11, {0x4A, 0x04, 0x57}},
    {16, {0x14B}},           {17, {0x148}},               {18, {0x14D}},           {19, {0x150}},
    {20, {0x1C, 0x2C, 0x11C}}, {21, {0x135, 0x2D}},       {22, {0x4E}},
};

// USB HID keyboard usages 0..231 to PC scan codes (extended keys | 0x100).
// 0 marks a usage with no key code.
struct UsageTable {
    // Zero-initialised, so every usage not written below reads 0, no key.
    std::array<int16_t, 232> code{};
    constexpr UsageTable() {
        // Letters A..Z (usages 4..29).
        const int16_t letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                     0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
        for (int i = 0; i < 26; ++i) code[4 + i] = letters[i];
        // Digits 1..9, 0 of the main block (usages 30..39).
        for (int i = 0; i < 10; ++i) code[30 + i] = int16_t(0x02 + i);
        const int16_t block[] = {0x1C, 0x01, 0x0E, 0x0F, 0x39, 0x0C, 0x0D, 0x1A, 0x1B, 0x2B,
                                 0x2B, 0x27, 0x28, 0x29, 0x33, 0x34, 0x35, 0x3A};  // usages 40..57
        for (int i = 0; i < 18; ++i) code[40 + i] = block[i];
        // F1..F12 (58..69).
        for (int i = 0; i < 10; ++i) code[58 + i] = int16_t(0x3B + i);
        // The loop covers usages 58..67 only; usages 68 and 69 take codes that do not follow on,
        // so they are set one by one.
        code[68] = 0x57;
        code[69] = 0x58;
        const int16_t nav[] = {0x137, 0x46, 0x45, 0x152, 0x147, 0x149, 0x153,
                               0x14F, 0x151, 0x14D, 0x14B, 0x150, 0x148};  // 70..82
        for (int i = 0; i < 13; ++i) code[70 + i] = nav[i];
        const int16_t pad[] = {0x145, 0x135, 0x37, 0x4A, 0x4E, 0x11C, 0x4F, 0x50, 0x51,
                               0x4B,  0x4C,  0x4D, 0x47, 0x48, 0x49,  0x52, 0x53};  // 83..99
        for (int i = 0; i < 17; ++i) code[83 + i] = pad[i];
        code[100] = 0x56;   // the key between left Shift and Z
        code[101] = 0x15D;  // application (menu)
        code[103] = 0x59;   // keypad =
        // The Japanese layout's own keys.
        code[135] = 0x73;  // ろ / backslash
        code[136] = 0x70;  // katakana / hiragana
        code[137] = 0x7D;  // yen
        code[138] = 0x79;  // henkan
        code[139] = 0x7B;  // muhenkan
        code[144] = 0x72;
        code[145] = 0x71;
        const int16_t mods[] = {0x1D, 0x2A, 0x38, 0x15B, 0x11D, 0x36, 0x138, 0x15C};  // 224..231
        for (int i = 0; i < 8; ++i) code[224 + i] = mods[i];
    }
};
constexpr UsageTable kUsage;

}  // namespace

int keyCodeFromUsage(int usage) {
    // Negative, too large or unmapped usages all give -1.
    if (usage < 0 || usage >= int(kUsage.code.size())) return -1;
    const int c = kUsage.code[size_t(usage)];
    return c == 0 ? -1 : c;
}

void RawInput::keyDown(int code, bool alt) {
    if (code < 0 || code >= 512) return;
    // While Alt is held only F10 is taken, and the count stops at 127 so repeated downs cannot
    // overflow it.
    if (alt && code != keycode::F10) return;
    if (key[code] < 127) ++key[code];
    m_fresh.set(size_t(code));
    // A press cancels a release held back earlier in the same frame.
    m_lateRelease.reset(size_t(code));
}

void RawInput::keyUp(int code) {
    if (code < 0 || code >= 512) return;
    // Released in the same frame it was pressed, so the zero is deferred to frameSeen.
    if (m_fresh.test(size_t(code))) m_lateRelease.set(size_t(code));
    else key[code] = 0;
}

void RawInput::releaseAll() {
    key.fill(0);
    m_fresh.reset();
    m_lateRelease.reset();
    for (int b = 0; b < 3; ++b) {
        button(b) = 0;
        m_freshB[b] = m_lateB[b] = m_unseenUpB[b] = false;
    }
}

void RawInput::buttonDown(int b, int y, int x) {
    if (b < 0 || b > 2) return;
    mouseY = y, mouseX = x;
    if (b == 0) pressLY = y, pressLX = x;
    button(b) = 1;
    m_freshB[b] = true;
    m_lateB[b] = false;
    m_unseenUpB[b] = false;
}

void RawInput::buttonUp(int b, int y, int x) {
    if (b < 0 || b > 2) return;
    mouseY = y, mouseX = x;
    // Pressed this frame, so the -1 waits for frameSeen and this frame reads 1.
    if (m_freshB[b]) {
        m_lateB[b] = true;
        return;
    }
    button(b) = -1;
    m_unseenUpB[b] = true;
}

void RawInput::mouseMove(int y, int x, bool leftHeld, bool rightHeld) {
    mouseY = y, mouseX = x;
    const bool held[2] = {leftHeld, rightHeld};
    // Only left and right are handled. A button goes to 0 when it is not held and no press or
    // release is still pending, so a -1 is kept until frameSeen.
    for (int b = 0; b < 2; ++b)
        if (!held[b] && !m_freshB[b] && !m_lateB[b] && !m_unseenUpB[b]) button(b) = 0;
}

void RawInput::frameSeen() {
    if (m_lateRelease.any()) {
        for (size_t c = 0; c < m_lateRelease.size(); ++c)
            if (m_lateRelease.test(c)) key[c] = 0;
        m_lateRelease.reset();
    }
    m_fresh.reset();
    for (int b = 0; b < 3; ++b) {
        m_unseenUpB[b] = false;
        m_freshB[b] = false;
        // A release held back last frame becomes -1 now, flagged unseen so a move cannot clear it
        // before the next frame reads it.
        if (m_lateB[b]) {
            m_lateB[b] = false;
            button(b) = -1;
            m_unseenUpB[b] = true;
        }
    }
}

int32_t RawInput::keypadState() const {
    int32_t mask = 0;
    for (const auto& m : kKeypad)
        for (int c : m.codes)
            if (key[c] != 0) {
                mask |= int32_t(1) << m.bit;
                // One held code is enough, so the rest are skipped.
                break;
            }
    return mask;
}

}  // namespace tetsuro
