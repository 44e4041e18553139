#pragma once
// How wide a character's cell is, without asking the font: one byte of
// CP932 is half a font height, two bytes a whole one. Characters CP932 lacks
// take half a cell and are drawn as '?'. The answer for each BMP character is
// worked out once (through the CP932 converter, as VelJLib::isHankaku does)
// and kept, so drawing text never converts or allocates after first use.
#include <cstdint>
#include <span>

namespace tetsuro::ui {

enum class CellKind : uint8_t { Half, Full, Missing };

CellKind cellKind(char16_t c);
inline bool isHalfCell(char16_t c) { return cellKind(c) != CellKind::Full; }

// What a character of game text draws: the code point (0 for a hollow box:
// an undefined code) and its cell in half font heights.
struct DecodedChar {
    char32_t cp;
    int bytes;  // 1 or 2; also the cell in half font heights
};

// Decodes the character at bytes[at] (at < size): 0x5C is the yen sign, a
// lone or broken lead byte '?', an undefined code a hollow box.
DecodedChar decodeCp932(std::span<const int8_t> bytes, size_t at);

// What a character of UTF-16 text draws and in how many half cells.
inline DecodedChar decodeChar(char16_t c) {
    const CellKind k = cellKind(c);
    if (k == CellKind::Missing) return {U'?', 1};
    return {c == u'\\' ? char32_t(0xA5) : char32_t(c), k == CellKind::Full ? 2 : 1};
}

}  // namespace tetsuro::ui
