#pragma once
// What the health screen shows of one report: the four counts for its chips and the rows of the
// chosen report, each the item's list row with its badge. No password is part of it.
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "health/health_reports.h"
#include "health/vault_health.h"

namespace zandrel {

// `report` is "weak", "reused", "exposed" or "unsecured"; another name throws
// std::invalid_argument. Without exposed results the exposed count is null and its rows empty.
nlohmann::ordered_json healthReportAnswer(const HealthReports& reports, const std::optional<ExposedResults>& exposed,
                                          std::string_view report);

}  // namespace zandrel
