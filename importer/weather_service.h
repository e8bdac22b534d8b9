#pragma once
// The requests that ask the weather service for today's reports: their
// addresses, built from the service's base address and the selected
// stations. Nothing here reaches the network; the fetcher sends what these
// functions build.
//
// The service's data API (IMPORT.md, "Fetching") answers
//   metar?ids=KDSM,KORD&format=raw&hours=3      the observations of the last 3 hours
//   metar?bbox=minLat,minLon,maxLat,maxLon&...  those of the stations in a box
//   metar?ids=@IA&...                           those of a state or province
//   taf?ids=...&format=raw                      the forecasts, likewise
//   windtemp?region=chi&level=low&fcst=06       the low-level FB bulletin of a region
// and gives at most kServiceReportLimit reports a request. Requests by name
// hold few enough stations that their reports stay below that limit, and
// boxes and states are cut into smaller requests where the station table
// says they hold too many stations for one.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace xav::import {

inline constexpr std::string_view kDefaultServiceBase = "https://aviationweather.gov/api/data/";
inline constexpr std::string_view kServiceBaseVariable = "XAVCIS_WEATHER_URL";

// The most reports the service gives for one request.
inline constexpr std::size_t kServiceReportLimit = 400;
// Hours of observations asked for: enough that every reporting station has
// one, since the latest alone can be older than an hour.
inline constexpr int kObservationHours = 3;
// Stations a request may ask for. Three hours hold three or four routine
// observations of a station and its specials; 40 stations leave room for
// ten reports each. A station has one forecast, or two when amended.
inline constexpr std::size_t kObservationStationsPerRequest = 40;
inline constexpr std::size_t kForecastStationsPerRequest = 100;
// The longest address sent; requests by name are cut to stay below it.
inline constexpr std::size_t kLongestRequestUrl = 2000;

// How the program names itself to the service: "xavcis-import/1.0.0".
std::string ImportUserAgent();

struct BaseOrError {
  std::string base;   // always ends with "/"
  std::string error;  // empty when base can be used
};

// The service's base address: source_option (--source URL) when given,
// else the value of XAVCIS_WEATHER_URL when set and not empty, else
// kDefaultServiceBase. It must be an http:// or https:// address with a host
// and without a query or fragment, of printable ASCII; a missing "/" at its
// end is added.
BaseOrError ResolveServiceBase(std::optional<std::string_view> source_option, const char* environment_value);

// Four capital letters or digits: the only identifiers that go into an
// address.
bool IsStationIdentifier(std::string_view text);
// The identifier in capitals, when text is one in any case.
std::optional<std::string> StationIdentifierFrom(std::string_view text);
// Two capital letters: a state, territory or province ("IA", "PR", "ON").
bool IsRegionCode(std::string_view text);

// A station chosen for fetching, as the station table knows it.
struct SelectedStation {
  std::string icao;      // four capital letters or digits
  double latitude = 0;   // degrees, north positive
  double longitude = 0;  // degrees, east positive
  std::string region;    // state, territory or province: "IA", "ON"; empty when unknown
};

enum class Product { kObservations, kForecasts, kWinds };
// "METAR", "TAF", "winds": how messages name a product.
std::string_view ProductName(Product product);

struct ServiceRequest {
  Product product = Product::kObservations;
  std::string url;
  // What the request asks for, for messages: "KDSM,KORD,KMSP",
  // "KDSM,KORD,KMSP,KALO,KCID and 35 more", "box 40.10,-95.20,43.00,-91.00",
  // "@IA", "region chi".
  std::string asks_for;
  // The stations asked for by name; empty for a box, a state or the winds.
  std::vector<std::string> stations;
};

// The observations (kObservations) or forecasts (kForecasts) of stations by
// name, cut into requests of at most the stations per request above and
// kLongestRequestUrl characters. Throws std::invalid_argument for an
// identifier that IsStationIdentifier refuses, or for kWinds.
std::vector<ServiceRequest> RequestsByName(std::string_view base, Product product, std::span<const std::string> icao);

struct Position {
  double latitude = 0;
  double longitude = 0;
};

// A box as the service takes it, in degrees.
struct Box {
  double min_latitude = 0;
  double min_longitude = 0;
  double max_latitude = 0;
  double max_longitude = 0;
};

// Great-circle distance on the mean Earth sphere (radius 3440.065 NM).
double NauticalMilesBetween(Position a, Position b);

// The boxes that together hold every point within nautical_miles of centre:
// one box, or two when the circle crosses the antimeridian (one each side of
// it, since a box cannot wrap); a circle around a pole takes every
// longitude. nautical_miles must be above 0.
std::vector<Box> BoxesAround(Position centre, double nautical_miles);

// The observations or forecasts of the stations within nautical_miles of
// centre, asked by box. known: the station table's stations near there (any
// wider set will do); a box that holds more of them than a request may ask
// for is cut in two at the median station, again and again, so that no
// request is likely to meet the service's limit. Stations that the table
// does not know still come with their box.
std::vector<ServiceRequest> RequestsNear(std::string_view base, Product product, Position centre, double nautical_miles,
                                         std::span<const SelectedStation> known);

// The observations or forecasts of a state or province (IsRegionCode),
// asked by "@XX"; when the table knows more of its stations than one
// request may ask for, by their names instead (RequestsByName), so that the
// service's limit is not met. known_in_state: the table's stations of that
// state. Throws std::invalid_argument for a code that is not two capitals,
// a known station whose identifier is refused, or kWinds.
std::vector<ServiceRequest> RequestsForState(std::string_view base, Product product, std::string_view state,
                                             std::span<const SelectedStation> known_in_state);

// The service's winds region of a state or territory: the contiguous states
// in the six regions of the old area forecasts (bos, mia, chi, dfw, slc,
// sfo), then alaska, hawaii and other_pac (Guam, the Northern Marianas,
// American Samoa, the outlying islands). Nothing for Puerto Rico, the
// Virgin Islands and Canada, for which the service has no table.
std::optional<std::string_view> WindsRegionOf(std::string_view region_code);

struct WindsPlan {
  std::string region;  // the service's value: "chi"
  ServiceRequest request;
  // The selected stations outside that region, in their order: they get no
  // winds.
  std::vector<std::string> without_winds;
};

// The winds of the region that holds most of the stations (on a tie, the
// region of the earliest of them); nothing when no station lies in a
// region with winds.
std::optional<WindsPlan> PlanWinds(std::string_view base, std::span<const SelectedStation> stations);

}  // namespace xav::import
