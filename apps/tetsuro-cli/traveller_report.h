#pragma once
// The report's travellers section: records in use per table, where the
// people are, and every trip with its legs and followers.
#include <nlohmann/json.hpp>

namespace tetsuro::cli {

nlohmann::json travellersReport();

}  // namespace tetsuro::cli
