/*
 * Implements RecordingSurface by turning each Graphics call into one JSON object string appended
 * to m_lines, built by hand with the kv and list helpers. setColor and setFont only store state
 * (the colour masked to 24 bits, the font's height) that later shape and text records carry. Text
 * given as CP932 bytes or UTF-16 units is first decoded to code points, and the shared text helper
 * then writes them as a number array. Nothing is drawn, and image records keep only sizes and
 * placement, not pixels.
 */
#include "ui/recording_surface.h"

#include <algorithm>

#include "ui/dj_font.h"
#include "ui/text_cells.h"

namespace tetsuro::ui {

namespace {

// Renders numbers as a JSON array: {1, -2} gives [1,-2], and an empty span gives [].
std::string list(std::span<const int64_t> v) {
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
    return s + "]";
}

// Each field starts with its own comma, so a record opens with its "op" field and appends fields
// after it; kv("x", 5) gives ,"x":5.
std::string kv(const char* k, int64_t v) { return std::string(",\"") + k + "\":" + std::to_string(v); }

}  // namespace

void RecordingSurface::_wm_size(int height, int width) {
    m_lines.push_back(std::string(R"({"op":"size")") + kv("height", height) + kv("width", width) + "}");
}

// The top byte is dropped, so 0xFF102030 is recorded as colour 1056816.
void RecordingSurface::setColor(uint32_t colour) { m_colour = colour & 0xFFFFFF; }
// A null font is recorded as font size 0.
void RecordingSurface::setFont(const DJFont* f) { m_fontSize = f ? f->getHeight() : 0; }

void RecordingSurface::drawLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t width) {
    m_lines.push_back(std::string(R"({"op":"drawLine")") + kv("x1", x1) + kv("y1", y1) + kv("x2", x2) + kv("y2", y2) +
                      kv("width", width) + kv("colour", m_colour) + "}");
}

void RecordingSurface::drawRect(int64_t x, int64_t y, int64_t w, int64_t h) {
    m_lines.push_back(std::string(R"({"op":"drawRect")") + kv("x", x) + kv("y", y) + kv("w", w) + kv("h", h) +
                      kv("colour", m_colour) + "}");
}

void RecordingSurface::fillRect(int64_t x, int64_t y, int64_t w, int64_t h) {
    m_lines.push_back(std::string(R"({"op":"fillRect")") + kv("x", x) + kv("y", y) + kv("w", w) + kv("h", h) +
                      kv("colour", m_colour) + "}");
}

void RecordingSurface::text(const char* op, const std::vector<char32_t>& cps, int64_t x, int64_t y) {
    // op goes in unescaped; every caller here passes the literal drawString, so both drawString
    // overloads and drawChars produce the same record.
    std::string s = std::string(R"({"op":")") + op + "\"" + kv("x", x) + kv("y", y) + kv("colour", m_colour) +
                    kv("font", m_fontSize) + ",\"text\":[";
    for (size_t i = 0; i < cps.size(); ++i) s += (i ? "," : "") + std::to_string(uint32_t(cps[i]));
    m_lines.push_back(s + "]}");
}

void RecordingSurface::drawString(const J_String& str, int64_t x, int64_t y) {
    std::vector<char32_t> cps;
    const auto bytes = str.getBytes();
    // Decoding stops at the end or at the first zero byte; decodeCp932 reports how many bytes each
    // character used, and i advances by that count.
    for (size_t i = 0; i < bytes.size() && bytes[i] != 0;) {
        const DecodedChar d = decodeCp932(bytes, i);
        cps.push_back(d.cp);
        i += size_t(d.bytes);
    }
    text("drawString", cps, x, y);
}

void RecordingSurface::drawString(std::u16string_view str, int64_t x, int64_t y) {
    drawChars(str, x, y, 0, int64_t(str.size()));
}

void RecordingSurface::drawChars(std::u16string_view chars, int64_t x, int64_t y, int64_t offset, int64_t length) {
    const int64_t n = int64_t(chars.size());
    // Out-of-range requests shrink instead of failing: with 5 units, offset 7 and length 3 become
    // 5 and 0 (an empty text array), and offset 2 with length 10 keeps 3 units.
    offset = std::clamp<int64_t>(offset, 0, n);
    length = std::clamp<int64_t>(length, 0, n - offset);
    std::vector<char32_t> cps;
    for (int64_t i = offset; i < offset + length; ++i) cps.push_back(decodeChar(chars[size_t(i)]).cp);
    text("drawString", cps, x, y);
}

void RecordingSurface::drawPolyline(std::span<const int64_t> xs, std::span<const int64_t> ys) {
    m_lines.push_back(std::string(R"({"op":"drawPolyline","xs":)") + list(xs) + ",\"ys\":" + list(ys) +
                      kv("colour", m_colour) + "}");
}

void RecordingSurface::fillPolygon(std::span<const int64_t> xs, std::span<const int64_t> ys) {
    m_lines.push_back(std::string(R"({"op":"fillPolygon","xs":)") + list(xs) + ",\"ys\":" + list(ys) +
                      kv("colour", m_colour) + "}");
}

// Uses the current colour; the three-argument form masks its own colour and leaves m_colour
// unchanged.
void RecordingSurface::setPixel(int64_t x, int64_t y) { setPixel(x, y, m_colour); }

void RecordingSurface::setPixel(int64_t x, int64_t y, uint32_t colour) {
    m_lines.push_back(std::string(R"({"op":"setPixel")") + kv("x", x) + kv("y", y) + kv("colour", colour & 0xFFFFFF) +
                      "}");
}

void RecordingSurface::drawImage(std::span<const uint32_t>, int w, int h, int, int64_t dx, int64_t dy, int64_t dw,
                                 int64_t dh) {
    // The pixels and stride are not recorded, and dx and dy are stored under the keys x and y.
    m_lines.push_back(std::string(R"({"op":"drawImage")") + kv("w", w) + kv("h", h) + kv("x", dx) + kv("y", dy) +
                      kv("dw", dw) + kv("dh", dh) + "}");
}

}  // namespace tetsuro::ui
