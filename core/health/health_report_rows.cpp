/*
 * Turns the computed reports into the JSON answer for one chosen report. The counts of all four
 * reports are always filled in, while rows are returned only for the report named. Each row is the
 * vault's list row at a member's position with a badge added, so the positions must be read
 * against the vault held in the same reports.
 */
#include "health/health_report_rows.h"

#include <stdexcept>
#include <string>

namespace zandrel {
namespace {

using Json = nlohmann::ordered_json;

// Scores from 2 up get the "warning" tone; 0 and 1 get "danger".
constexpr int kWarningScore = 2;

Json rowWithBadge(const HealthReports& reports, std::size_t position, Json badge) {
  Json row = toJson(reports.vault->row(position));
  row["badge"] = std::move(badge);
  return row;
}

Json weakRows(const HealthReports& reports) {
  Json rows = Json::array();
  for (const auto& member : reports.weak) {
    const char* tone = member.strength.score >= kWarningScore ? "warning" : "danger";
    rows.push_back(rowWithBadge(reports, member.position, {{"text", member.strength.label}, {"tone", tone}}));
  }
  return rows;
}

Json reusedRows(const HealthReports& reports) {
  Json rows = Json::array();
  for (const auto& member : reports.reused) {
    // The count includes the item itself and members have at least 2, so the plural always fits.
    const std::string text = "Reused " + std::to_string(member.count) + " times";
    rows.push_back(rowWithBadge(reports, member.position, {{"text", text}, {"tone", "warning"}}));
  }
  return rows;
}

// Members are the candidates of the vault shown now that the check found, in the vault's order.
// The count goes as a number: the page writes it with its locale's digit grouping.
Json exposedRows(const HealthReports& reports, const ExposedResults& exposed) {
  Json rows = Json::array();
  for (std::size_t position : reports.candidates) {
    // Results are keyed by item id because they may come from a check of an earlier vault, where
    // positions differed. Ids that are no longer candidates simply find no row.
    const auto found = exposed.find(reports.vault->vault().ciphers[position].id);
    if (found == exposed.end()) continue;
    rows.push_back(rowWithBadge(reports, position, {{"count", found->second}, {"tone", "danger"}}));
  }
  return rows;
}

Json unsecuredRows(const HealthReports& reports) {
  Json rows = Json::array();
  // The badge key is still written, with null as its value.
  for (std::size_t position : reports.unsecured) rows.push_back(rowWithBadge(reports, position, nullptr));
  return rows;
}

}  // namespace

Json healthReportAnswer(const HealthReports& reports, const std::optional<ExposedResults>& exposed,
                        std::string_view report) {
  // Built whichever report is asked for, because the exposed count is the number of these rows.
  // The size of the results would also count items that have since left the vault.
  Json exposedAll = exposed ? exposedRows(reports, *exposed) : Json::array();
  // The exposed count is null when there are no check results, which keeps that apart from a check
  // that found 0.
  Json counts = {{"weak", reports.weak.size()},
                 {"reused", reports.reused.size()},
                 {"exposed", exposed ? Json(exposedAll.size()) : Json(nullptr)},
                 {"unsecured", reports.unsecured.size()}};
  Json rows;
  if (report == "weak") {
    rows = weakRows(reports);
  } else if (report == "reused") {
    rows = reusedRows(reports);
  } else if (report == "exposed") {
    // Moving is fine here because the count was taken from these rows above.
    rows = std::move(exposedAll);
  } else if (report == "unsecured") {
    rows = unsecuredRows(reports);
  } else {
    throw std::invalid_argument("Unknown health report: " + std::string(report));
  }
  return {{"counts", std::move(counts)}, {"rows", std::move(rows)}};
}

}  // namespace zandrel
