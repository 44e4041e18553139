#pragma once
// The report's travellers section: records in use per table, where the
// people are, and every trip with its legs and followers.
#include <nlohmann/json.hpp>

namespace tetsuro::cli {

nlohmann::json travellersReport();
// Every station: number, name, passengers this month (ptm) and last month
// (plm), its development potentials (pdh, pdo) and the people waiting.
nlohmann::json stationsReport();
// The city's travel over the run: groups and people sent by mode, plannings
// by outcome, reuses, evictions, declines, the trips by kind and the blocks'
// trip lists by entry.
nlohmann::json tripsReport();

}  // namespace tetsuro::cli
