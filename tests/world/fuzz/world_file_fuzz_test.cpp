// Mutated world files: every input either builds or is refused with one
// line, and none crashes or takes long. Structured mutations of the shipped
// examples (keys removed or given twice, values of another type, extreme
// numbers, elements repeated) and raw ones (truncation, byte flips).
//
// A fixed seed and a bounded count in the normal suite; scripts/fuzz sets
// TETSURO_FUZZ_SECONDS (and TETSURO_FUZZ_SEED) to run it longer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <random>

#include "../example_files.h"
#include "support/connector.h"
#include "world/headless_world.h"
#include "world/world_file.h"

namespace tetsuro {
namespace {

using nlohmann::json;

class Resources : public ::testing::Environment {
public:
    void SetUp() override { Connector::setResourceDir(TETSURO_RESOURCE_DIR); }
};
const auto* const g_resources = ::testing::AddGlobalTestEnvironment(new Resources);

// Every value of the document, by pointer, so one can be picked at random.
void collect(json& j, std::vector<json*>& out) {
    out.push_back(&j);
    if (j.is_structured())
        for (auto& v : j) collect(v, out);
}

json extreme(std::mt19937_64& rng) {
    static const char* const kTexts[] = {"0", "-1", "1", "32767", "32768", "2147483648", "-2147483649",
                                         "9223372036854775807", "9223372036854775808", "-9223372036854775808",
                                         "18446744073709551616", "1e18", "0.5", "-0.0", "1e308", "1e-400"};
    return json::parse(kTexts[rng() % std::size(kTexts)]);
}

json anotherType(std::mt19937_64& rng) {
    switch (rng() % 6) {
        case 0: return nullptr;
        case 1: return true;
        case 2: return "text\n\x7f";
        case 3: return json::array({1, 2});
        case 4: return json::object({{"a", 1}});
        default: return 12345;
    }
}

// Text that no document holds: a number beyond double, a key twice.
std::string textual(std::mt19937_64& rng, std::string text) {
    static const char* const kNumbers[] = {"1e400", "-1e400", "1e309", "123456789012345678901234567890"};
    std::vector<size_t> digits;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] >= '0' && text[i] <= '9' && (i == 0 || !std::isdigit(static_cast<unsigned char>(text[i - 1]))))
            digits.push_back(i);
    if (rng() % 2 && !digits.empty()) {
        size_t at = digits[rng() % digits.size()], end = at;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        std::string big = kNumbers[rng() % std::size(kNumbers)];
        if (big.size() > 20) big = std::string(400, '9');
        return text.replace(at, end - at, big);
    }
    const size_t brace = text.find('{', rng() % text.size());
    if (brace == std::string::npos) return text;
    return text.insert(brace + 1, "\"fund\": 5, \"fund\": 6, ");
}

std::string mutate(std::mt19937_64& rng, const std::string& base) {
    json j = json::parse(base);
    const int rounds = 1 + int(rng() % 3);
    for (int r = 0; r < rounds; ++r) {
        std::vector<json*> all;
        collect(j, all);
        json& v = *all[rng() % all.size()];
        switch (rng() % 5) {
            case 0:  // a key removed
                if (v.is_object() && !v.empty()) {
                    auto it = v.begin();
                    std::advance(it, long(rng() % v.size()));
                    v.erase(it);
                }
                break;
            case 1: v = anotherType(rng); break;
            case 2: v = extreme(rng); break;
            case 3:  // an element repeated: duplicate track, trains, stations
                if (v.is_array() && !v.empty()) v.push_back(v[rng() % v.size()]);
                break;
            default:  // an unknown key
                if (v.is_object()) v["extra_" + std::to_string(rng() % 10)] = 1;
                break;
        }
    }
    std::string text = j.dump(-1, ' ', false, json::error_handler_t::replace);
    switch (rng() % 4) {
        case 0: text.resize(rng() % (text.size() + 1)); break;  // truncated
        case 1:                                                  // bytes flipped
            for (int k = 0, n = 1 + int(rng() % 4); k < n && !text.empty(); ++k)
                text[rng() % text.size()] = char(rng() % 256);
            break;
        case 2: text = textual(rng, text); break;
        default: break;
    }
    return text;
}

bool oneLine(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F) return false;
    return !s.empty();
}

int64_t envNumber(const char* name, int64_t def) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoll(v) : def;
}

TEST(WorldFileFuzz, EveryMutatedFileBuildsOrIsRefusedWithOneLine) {
    const uint64_t seed = uint64_t(envNumber("TETSURO_FUZZ_SEED", 24));
    const int64_t seconds = envNumber("TETSURO_FUZZ_SECONDS", 0);
    const int64_t count = seconds > 0 ? INT64_MAX : 1500;
    std::vector<std::string> bases;
    for (const char* f : {"shuttle.json", "branch.json", "two_trains.json", "daily_shuttle.json", "actions.json"})
        bases.push_back(test_files::readExampleFile(f));
    std::mt19937_64 rng(seed);
    std::map<std::string, int64_t> classes;
    const auto start = std::chrono::steady_clock::now();
    int64_t n = 0;
    for (; n < count; ++n) {
        if (seconds > 0 && std::chrono::steady_clock::now() - start > std::chrono::seconds(seconds)) break;
        const std::string text = mutate(rng, bases[rng() % bases.size()]);
        const auto t0 = std::chrono::steady_clock::now();
        WorldBuildResult r;
        const WorldParseResult p = parseWorldFile(text);
        if (p.ok) {
            std::unique_ptr<HeadlessWorld> w = buildWorldStaged(p.desc, HeadlessGameOptions{}, r);
        } else {
            r.error = p.error;
        }
        const auto took = std::chrono::steady_clock::now() - t0;
        // Generous: a sanity bound against runaway builds, not a speed goal.
        ASSERT_LT(took, std::chrono::seconds(2)) << "input " << n << ":\n" << text;
        if (r.ok) {
            ++classes["built"];
            continue;
        }
        ASSERT_TRUE(oneLine(r.error)) << "input " << n << " gave: " << r.error;
        const std::string cls = r.error.rfind("not valid JSON", 0) == 0                  ? "refused: not valid JSON"
                                : r.error.find("is out of range (a number") != std::string::npos ? "refused: number beyond double"
                                : r.error.find("unknown field") != std::string::npos       ? "refused: unknown field"
                                : r.error.find("given twice") != std::string::npos         ? "refused: key given twice"
                                : p.ok                                                       ? "refused: by the builder"
                                                                                             : "refused: shape or range";
        ++classes[cls];
    }
    std::string summary = std::to_string(n) + " inputs (seed " + std::to_string(seed) + "):";
    for (const auto& [k, v] : classes) summary += " " + k + " " + std::to_string(v) + ";";
    std::printf("%s\n", summary.c_str());
    RecordProperty("summary", summary);
    // The mutations reach both sides: some files still build, some are refused.
    EXPECT_GT(classes["built"], 0);
    EXPECT_GT(n - classes["built"], 0);
}

}  // namespace
}  // namespace tetsuro
