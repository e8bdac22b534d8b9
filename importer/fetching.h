#pragma once
// Today's reports fetched from the weather service for a selection of
// stations: the requests planned, sent side by side, followed on a status
// line, and what came handed on as text for the report reader, which reads
// it exactly as it reads a file.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "importer/station_selection.h"
#include "importer/weather_service.h"
#include "platform/http/fetcher.h"

namespace xav::import {

// The requests for a selection: its observations and forecasts (by name,
// by box or by state) and the low-level winds of the region that holds
// most of its stations.
struct FetchPlan {
  std::vector<ServiceRequest> requests;
  std::vector<std::string> without_winds;  // selected stations outside that region
};

FetchPlan PlanFetch(std::string_view base, const StationSelection& selection);

struct FetchedText {
  std::string name;  // for the reader's messages: "METAR KDSM,KORD"
  std::string body;
};

struct FetchOutcome {
  std::vector<FetchedText> texts;     // what came of the requests that succeeded
  std::vector<std::string> failures;  // one line each: "METAR KDSM,KORD from https://...: HTTP 503"
  bool any_observations = false;      // a METAR request succeeded
  std::vector<std::string> missing;   // what a failed request would have brought: "METAR KDSM,KORD"
  std::string saved;                  // every answer as it came, for --save
};

// A status line on a terminal: each call replaces the line before.
using StatusLine = std::function<void(std::string_view)>;

FetchOutcome FetchPlanned(http::Fetcher& fetcher, std::string_view base, const FetchPlan& plan,
                          const StatusLine& status);

}  // namespace xav::import
