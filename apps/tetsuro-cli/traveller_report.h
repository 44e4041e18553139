#pragma once
// The report's travellers section: records in use per table, where the
// people are, and every trip with its legs and followers.
#include <nlohmann/json.hpp>

namespace tetsuro::cli {

nlohmann::json travellersReport();
// Every station: number, name, passengers this month (ptm) and last month
// (plm), its development potentials (pdh, pdo) and the people waiting.
nlohmann::json stationsReport();

}  // namespace tetsuro::cli
