/*
 * Sorts each UTF-16 unit by the CP932 cell it takes and decodes CP932 game text into code points.
 * cellKind asks the converter only the first time a unit is seen and keeps the answer in a 64K
 * table; decodeCp932 builds on the shared CP932 length, code and decode-table helpers.
 */
#include "ui/text_cells.h"

#include <array>
#include <memory>
#include <string>

#include "support/shift_jis.h"

namespace tetsuro::ui {

namespace {

// No CellKind value is 0xFF, so this marks a table entry still to be worked out.
constexpr uint8_t kUnknown = 0xFF;

CellKind classify(char16_t c) {
    if (c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F)) return CellKind::Half;
    if (c >= 0xD800 && c <= 0xDFFF) return CellKind::Missing;
    std::string utf8;
    // Hand-built UTF-8 for the converter: U+3042 gives E3 81 82.
    if (c < 0x800) {
        utf8 += char(0xC0 | (c >> 6));
        utf8 += char(0x80 | (c & 0x3F));
    } else {
        utf8 += char(0xE0 | (c >> 12));
        utf8 += char(0x80 | ((c >> 6) & 0x3F));
        utf8 += char(0x80 | (c & 0x3F));
    }
    const auto enc = utf8ToCp932(utf8);
    if (enc.size() == 2) return CellKind::Full;
    return enc.size() == 1 && enc[0] != '?' ? CellKind::Half : CellKind::Missing;
}

}  // namespace

CellKind cellKind(char16_t c) {
    static const auto table = [] {
        auto t = std::make_unique<std::array<uint8_t, 65536>>();
        t->fill(kUnknown);
        return t;
    }();
    // A reference, so the first answer is written back into the table.
    uint8_t& k = (*table)[c];
    if (k == kUnknown) k = uint8_t(classify(c));
    return CellKind(k);
}

DecodedChar decodeCp932(std::span<const int8_t> bytes, size_t at) {
    const size_t len = cp932CharLength(bytes, at);
    const int code = cp932CharCode(bytes, at);
    if (len == 1) {
        // One byte of 0x5C draws as U+00A5; any other one-byte result that is a lead byte stands
        // alone and draws '?'.
        if (code == 0x5C) return {0xA5, 1};
        if (VelL::isZen(bytes[at])) return {U'?', 1};
    }
    return {char32_t(cp932DecodeTable()[size_t(code)]), int(len)};
}

}  // namespace tetsuro::ui
