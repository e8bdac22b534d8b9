/*
 * Plans the requests for a selection, runs them and sorts what came. PlanFetch lists observations,
 * then forecasts, then at most one winds request; FetchPlanned hands the URLs to the fetcher and
 * splits the results into texts, failures and the saved copy. Position is the link between the
 * steps: progress and results at index k are read as belonging to plan.requests[k], so the URLs
 * must be passed on in the plan's order.
 */
#include "importer/fetching.h"

#include <algorithm>
#include <map>

#include "importer/service_response.h"

namespace xav::import {
namespace {

std::vector<ServiceRequest> Requests(std::string_view base, Product product, const StationSelection& selection,
                                     const std::vector<SelectedStation>& known) {
  switch (selection.kind()) {
    case StationSelection::Kind::kNear: {
      const auto centre = std::find_if(known.begin(), known.end(),
                                       [&](const SelectedStation& s) { return s.icao == selection.centre(); });
      const Position at = centre != known.end() ? Position{centre->latitude, centre->longitude} : Position{};
      return RequestsNear(base, product, at, selection.nautical_miles(), known);
    }
    case StationSelection::Kind::kState: return RequestsForState(base, product, selection.state(), known);
    case StationSelection::Kind::kNamed:
    case StationSelection::Kind::kRefresh: return RequestsByName(base, product, selection.named());
    // No observation or forecast request is made for kAll; the empty list leaves just the winds
    // that PlanFetch may add.
    case StationSelection::Kind::kAll: break;
  }
  return {};
}

// Reports in a raw answer, as the status line counts them: lines that
// start at the margin with a station.
int ReportsIn(std::string_view body) {
  int reports = 0;
  bool line_start = true;
  for (std::size_t i = 0; i < body.size(); ++i) {
    // A capital at the margin counts unless it begins a change group: "KDSM 051254Z" counts,
    // "FM051800" and an indented line do not. Near the end of the body substr returns a shorter
    // piece, which then differs from the longer words.
    if (line_start && body[i] >= 'A' && body[i] <= 'Z' && body.substr(i, 2) != "FM" && body.substr(i, 5) != "TEMPO" &&
        body.substr(i, 5) != "BECMG" && body.substr(i, 4) != "PROB") {
      ++reports;
    }
    line_start = body[i] == '\n';
  }
  return reports;
}

std::string Counted(std::size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace

FetchPlan PlanFetch(std::string_view base, const StationSelection& selection) {
  FetchPlan plan;
  const auto known = selection.Known();
  for (const Product product : {Product::kObservations, Product::kForecasts}) {
    auto requests = Requests(base, product, selection, known);
    plan.requests.insert(plan.requests.end(), requests.begin(), requests.end());
  }
  // With no winds request to make, all known stations are listed as without winds.
  if (auto winds = PlanWinds(base, known)) {
    plan.requests.push_back(std::move(winds->request));
    plan.without_winds = std::move(winds->without_winds);
  } else {
    for (const auto& station : known) plan.without_winds.push_back(station.icao);
  }
  return plan;
}

FetchOutcome FetchPlanned(http::Fetcher& fetcher, std::string_view base, const FetchPlan& plan,
                          const StatusLine& status) {
  std::vector<http::Request> requests;
  for (const auto& request : plan.requests) requests.push_back(http::Request{request.url});

  // The status line: what is being fetched and what has come, by product.
  const auto show = [&](std::span<const http::RequestProgress> progress) {
    if (!status) return;
    // Counted afresh at each call, because the progress passed in is the whole state and not a
    // change since the last call. A product not yet seen reads as 0 from the maps.
    std::map<Product, int> reports, done, of;
    for (std::size_t k = 0; k < progress.size(); ++k) {
      const Product product = plan.requests[k].product;
      ++of[product];
      if (progress[k].finished) ++done[product];
      if (product != Product::kWinds) reports[product] += ReportsIn(progress[k].body);
    }
    std::string line;
    for (const Product product : {Product::kObservations, Product::kForecasts, Product::kWinds}) {
      if (!of.contains(product)) continue;
      if (!line.empty()) line += "; ";
      line += std::string(ProductName(product)) + ": ";
      line += product == Product::kWinds ? (done[product] == of[product] ? "come" : "asked")
                                         : Counted(static_cast<std::size_t>(reports[product]), "report", "reports");
      // The bracket goes once the product's last request has finished. With one of two requests
      // done and three reports so far, the part reads "3 reports (1 of 2 requests)".
      if (done[product] < of[product]) {
        line += " (" + std::to_string(done[product]) + " of " +
                Counted(static_cast<std::size_t>(of[product]), "request", "requests") + ")";
      }
    }
    status(line);
  };
  const auto results = fetcher.FetchAll(requests, show);

  FetchOutcome outcome;
  for (std::size_t k = 0; k < results.size(); ++k) {
    const auto& request = plan.requests[k];
    const auto& result = results[k];
    const std::string what = std::string(ProductName(request.product)) + " " + request.asks_for;
    // Saved before the answer is judged, so the body of a failed or refused request is kept too.
    outcome.saved += "# " + what + " (" + request.url + ")\n" + result.body;
    if (!outcome.saved.ends_with('\n')) outcome.saved += '\n';
    outcome.saved += '\n';
    std::string failure = result.failure;
    // A page that is no report text (an error page with status 200) is no answer.
    if (result.ok) {
      const BodyKind kind = ClassifyServiceBody(result.body);
      // An empty body is accepted as an answer, not a failure: there may be no reports to send.
      if (kind != BodyKind::kReportText && kind != BodyKind::kEmpty) {
        failure = "the answer is " + std::string(BodyKindWords(kind)) + ", not report text";
      }
    }
    // Both tests are needed: a refused page has ok true and only the failure text set above.
    if (!result.ok || !failure.empty()) {
      outcome.failures.push_back(what + " from " + std::string(base) + ": " + failure);
      outcome.missing.push_back(what);
      continue;
    }
    if (request.product == Product::kObservations) outcome.any_observations = true;
    outcome.texts.push_back(FetchedText{what, result.body});
  }
  return outcome;
}

}  // namespace xav::import
