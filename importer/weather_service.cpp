/*
 * Turns station names, a circle around a point, a state code or a set of stations wanting winds
 * into finished request URLs, without sending anything. ResolveServiceBase comes first, because
 * the builders join the base straight to the endpoint name and rely on its closing slash. Names
 * are checked and packed into batches by RequestsByName, which RequestsForState also uses when a
 * state has too many known stations. A circle becomes one or two boxes in BoxesAround, which Cut
 * splits until the known stations fit a request. PlanWinds goes its own way: it counts stations
 * per region and asks for one region only. The functions share constants but no changing state.
 */
#include "importer/weather_service.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>
#include <utility>

#include "xavcis/version.h"

namespace xav::import {
namespace {

// Serves both NauticalMilesBetween and BoxesAround, so a measured distance and a box agree on the
// same sphere; one degree of arc is about 60.04 NM.
constexpr double kEarthRadiusNauticalMiles = 3440.065;
// A box is cut at most this many times over, whatever its stations.
constexpr int kDeepestCut = 16;
// Names listed in a request's description before "and N more".
constexpr std::size_t kNamesDescribed = 5;

constexpr double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }
constexpr double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

// Plain ASCII ranges keep the answer independent of the locale and defined for negative char
// values, which std::isalnum would not be.
bool IsCapitalOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

std::string_view Endpoint(Product product) {
  switch (product) {
    case Product::kObservations: return "metar";
    case Product::kForecasts: return "taf";
    case Product::kWinds: return "windtemp";
  }
  return {};
}

// What follows the selector in a request of the product.
std::string_view Tail(Product product) {
  // Three hours of observations: kObservationHours.
  static_assert(kObservationHours == 3);
  // The hours are spelled out in the text, so the assertion above stops the build if
  // kObservationHours changes and this string does not.
  return product == Product::kObservations ? "&format=raw&hours=3" : "&format=raw";
}

// Anything but observations gets the forecast limit, winds included, so callers run RefuseWinds
// before they rely on this number.
std::size_t StationsPerRequest(Product product) {
  return product == Product::kObservations ? kObservationStationsPerRequest : kForecastStationsPerRequest;
}

void RefuseWinds(Product product, const char* what) {
  if (product == Product::kWinds) {
    throw std::invalid_argument(std::string(what) + ": the winds are asked by region");
  }
}

std::string NamesDescribed(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size() && i < kNamesDescribed; ++i) {
    text += (i == 0 ? "" : ",") + names[i];
  }
  if (names.size() > kNamesDescribed) {
    text += " and " + std::to_string(names.size() - kNamesDescribed) + " more";
  }
  return text;
}

// Names go into the address unescaped, so they must have passed IsStationIdentifier. The list is
// taken by value because it ends up as the request's stations.
ServiceRequest ByNames(std::string_view base, Product product, std::vector<std::string> names) {
  std::string ids;
  for (const auto& name : names) ids += (ids.empty() ? "" : ",") + name;
  ServiceRequest request;
  request.product = product;
  request.url = std::string(base) + std::string(Endpoint(product)) + "?ids=" + ids + std::string(Tail(product));
  // Has to run before the move on the next line, which empties names.
  request.asks_for = NamesDescribed(names);
  request.stations = std::move(names);
  return request;
}

// Degrees with two decimals; a box's lower edges round down and its upper
// edges up, so that rounding never leaves a station out.
std::string EdgeText(double degrees, bool upper) {
  // Scaling by 100 makes floor and ceil work on hundredths: -95.204 becomes -95.21 as a lower edge
  // and -95.20 as an upper one.
  double rounded = (upper ? std::ceil(degrees * 100.0) : std::floor(degrees * 100.0)) / 100.0;
  // Rounding an upper edge of -0.001 up gives negative zero; adding positive zero turns it into
  // 0.0, which prints as "0.00".
  rounded += 0.0;  // no "-0.00"
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", rounded);
  return text;
}

std::string BoxText(const Box& box) {
  return EdgeText(box.min_latitude, false) + "," + EdgeText(box.min_longitude, false) + "," +
         EdgeText(box.max_latitude, true) + "," + EdgeText(box.max_longitude, true);
}

ServiceRequest ByBox(std::string_view base, Product product, const Box& box) {
  const std::string text = BoxText(box);
  ServiceRequest request;
  request.product = product;
  request.url = std::string(base) + std::string(Endpoint(product)) + "?bbox=" + text + std::string(Tail(product));
  request.asks_for = "box " + text;
  return request;
}

// All four edges count as inside, so a station exactly on the rim of a box is counted with it.
bool Holds(const Box& box, Position p) {
  return p.latitude >= box.min_latitude && p.latitude <= box.max_latitude && p.longitude >= box.min_longitude &&
         p.longitude <= box.max_longitude;
}

// A value between two neighbouring coordinates near the middle of sorted,
// so that neither side holds a station on the cut; nothing when they are
// all alike.
std::optional<double> MedianCut(std::vector<double> coordinates) {
  // Works on its own copy of the values, so sorting leaves the caller's stations in their order.
  std::sort(coordinates.begin(), coordinates.end());
  const std::size_t middle = coordinates.size() / 2;
  for (std::size_t step = 0; step < coordinates.size(); ++step) {
    // Searches outwards from the middle for the nearest step between unequal neighbours: 1, 1, 1,
    // 2 has middle 2, finds no step there, then takes index 3 and returns 1.5. Once step exceeds
    // middle the unsigned subtraction wraps to a huge index, which the upper bound check below
    // rejects. Empty input never enters the loop.
    for (const std::size_t i : {middle + step, middle - step}) {
      if (i >= 1 && i < coordinates.size() && coordinates[i - 1] < coordinates[i]) {
        return (coordinates[i - 1] + coordinates[i]) / 2.0;
      }
    }
  }
  return std::nullopt;
}

// Appends to out the pieces that together cover box. Only stations from the table are counted;
// pieces without known stations are kept too, so stations the table lacks are still asked for.
// Neighbouring pieces share the cut as an edge and EdgeText rounds both outwards, so they can
// overlap slightly but leave no gap: a cut at 41.505 is sent as 41.51 below and 41.50 above.
void Cut(const Box& box, const std::vector<Position>& stations, std::size_t limit, int depth, std::vector<Box>& out) {
  std::vector<Position> inside;
  for (const auto& p : stations) {
    if (Holds(box, p)) inside.push_back(p);
  }
  // The depth limit bounds the recursion; a piece that reaches it is sent as it is, even with more
  // than limit stations.
  if (inside.size() <= limit || depth >= kDeepestCut) {
    out.push_back(box);
    return;
  }
  const double middle_latitude = Radians((box.min_latitude + box.max_latitude) / 2.0);
  const double height = box.max_latitude - box.min_latitude;
  // A degree of longitude shrinks with the cosine of the latitude, so width is scaled to compare
  // with height: at 60 degrees north a box 3 degrees high and 4 wide counts as 2 wide and is cut
  // across latitude.
  const double width = (box.max_longitude - box.min_longitude) * std::cos(middle_latitude);
  // The longer side first; the other when every station lies on one line.
  for (const bool across_latitude : {height >= width, height < width}) {
    std::vector<double> coordinates;
    for (const auto& p : inside) coordinates.push_back(across_latitude ? p.latitude : p.longitude);
    const auto cut = MedianCut(std::move(coordinates));
    if (!cut) continue;
    Box low = box;
    Box high = box;
    if (across_latitude) {
      low.max_latitude = *cut;
      high.min_latitude = *cut;
    } else {
      low.max_longitude = *cut;
      high.min_longitude = *cut;
    }
    // Passing inside rather than stations spares the deeper levels from testing stations already
    // ruled out. With 41 stations of distinct coordinates and a limit of 40, the halves get 20 and
    // 21 and both stop there.
    Cut(low, inside, limit, depth + 1, out);
    Cut(high, inside, limit, depth + 1, out);
    return;
  }
  // Reached only when the stations share both latitude and longitude, so no cut could separate
  // them and the box stays whole despite the limit.
  out.push_back(box);
}

// The views point at string literals, so a region taken from the table stays valid for the whole
// run.
struct RegionOfState {
  std::string_view state;
  std::string_view region;
};

// The six regions of the contiguous states are those of the former area
// forecasts that the service's region values are named after.
constexpr std::array kWindsRegions = {
    // bos: the Northeast
    RegionOfState{"CT", "bos"},
    RegionOfState{"DC", "bos"},
    RegionOfState{"DE", "bos"},
    RegionOfState{"MA", "bos"},
    RegionOfState{"MD", "bos"},
    RegionOfState{"ME", "bos"},
    RegionOfState{"NH", "bos"},
    RegionOfState{"NJ", "bos"},
    RegionOfState{"NY", "bos"},
    RegionOfState{"OH", "bos"},
    RegionOfState{"PA", "bos"},
    RegionOfState{"RI", "bos"},
    RegionOfState{"VA", "bos"},
    RegionOfState{"VT", "bos"},
    RegionOfState{"WV", "bos"},
    // mia: the Southeast
    RegionOfState{"FL", "mia"},
    RegionOfState{"GA", "mia"},
    RegionOfState{"NC", "mia"},
    RegionOfState{"SC", "mia"},
    // chi: the North Central states
    RegionOfState{"IA", "chi"},
    RegionOfState{"IL", "chi"},
    RegionOfState{"IN", "chi"},
    RegionOfState{"KS", "chi"},
    RegionOfState{"KY", "chi"},
    RegionOfState{"MI", "chi"},
    RegionOfState{"MN", "chi"},
    RegionOfState{"MO", "chi"},
    RegionOfState{"ND", "chi"},
    RegionOfState{"NE", "chi"},
    RegionOfState{"SD", "chi"},
    RegionOfState{"WI", "chi"},
    // dfw: the South Central states
    RegionOfState{"AL", "dfw"},
    RegionOfState{"AR", "dfw"},
    RegionOfState{"LA", "dfw"},
    RegionOfState{"MS", "dfw"},
    RegionOfState{"OK", "dfw"},
    RegionOfState{"TN", "dfw"},
    RegionOfState{"TX", "dfw"},
    // slc: the Rocky Mountains
    RegionOfState{"AZ", "slc"},
    RegionOfState{"CO", "slc"},
    RegionOfState{"ID", "slc"},
    RegionOfState{"MT", "slc"},
    RegionOfState{"NM", "slc"},
    RegionOfState{"NV", "slc"},
    RegionOfState{"UT", "slc"},
    RegionOfState{"WY", "slc"},
    // sfo: the Pacific coast
    RegionOfState{"CA", "sfo"},
    RegionOfState{"OR", "sfo"},
    RegionOfState{"WA", "sfo"},
    // Beyond the contiguous states.
    RegionOfState{"AK", "alaska"},
    RegionOfState{"HI", "hawaii"},
    RegionOfState{"GU", "other_pac"},
    RegionOfState{"MP", "other_pac"},
    RegionOfState{"AS", "other_pac"},
    RegionOfState{"UM", "other_pac"},
};

}  // namespace

std::string ImportUserAgent() { return "xavcis-import/" + std::string(kVersion); }

BaseOrError ResolveServiceBase(std::optional<std::string_view> source_option, const char* environment_value) {
  std::string_view base = kDefaultServiceBase;
  std::string_view source = "the default";
  // An option that is given but empty still wins and is refused below, whereas an empty
  // environment value falls through to the default.
  if (source_option) {
    base = *source_option;
    source = "--source";
  } else if (environment_value != nullptr && *environment_value != '\0') {
    base = environment_value;
    source = kServiceBaseVariable;
  }
  // Leaves base empty and names the source of the address, so the user can tell which setting to
  // correct.
  const auto refuse = [&](std::string_view why) {
    return BaseOrError{
        {},
        "the weather service address \"" + std::string(base) + "\" (" + std::string(source) + ") " + std::string(why)};
  };
  if (base.empty()) return refuse("is empty");
  // Bytes from 0x80 up fail whether char is signed or not: as negative values they miss the lower
  // bound, as positive ones the upper.
  if (!std::all_of(base.begin(), base.end(), [](char c) { return c > ' ' && c < 0x7f; })) {
    return refuse("holds a space or a character that is not printable ASCII");
  }
  const auto starts_with = [&](std::string_view scheme) {
    return base.size() >= scheme.size() && std::equal(scheme.begin(), scheme.end(), base.begin(), [](char a, char b) {
             return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
           });
  };
  std::size_t host = 0;
  if (starts_with("https://")) {
    host = 8;
  } else if (starts_with("http://")) {
    host = 7;
  } else {
    return refuse("does not start with http:// or https://");
  }
  if (host >= base.size() || base[host] == '/') return refuse("names no host");
  // Endpoint names are appended to the base, and after a "?" or "#" they would land in the query
  // or fragment instead of the path.
  if (base.find_first_of("?#") != std::string_view::npos) {
    return refuse("holds a \"?\" or \"#\": give the address that metar, taf and windtemp follow");
  }
  std::string resolved(base);
  if (resolved.back() != '/') resolved += '/';
  return {resolved, {}};
}

bool IsStationIdentifier(std::string_view text) {
  return text.size() == 4 && std::all_of(text.begin(), text.end(), IsCapitalOrDigit);
}

// Only case is forgiven: "kdsm" gives "KDSM", but surrounding spaces make the length wrong and
// give nothing.
std::optional<std::string> StationIdentifierFrom(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (!IsStationIdentifier(upper)) return std::nullopt;
  return upper;
}

bool IsRegionCode(std::string_view text) {
  return text.size() == 2 && std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

std::string_view ProductName(Product product) {
  switch (product) {
    case Product::kObservations: return "METAR";
    case Product::kForecasts: return "TAF";
    case Product::kWinds: return "winds";
  }
  return {};
}

// Fills one batch at a time in the caller's order and sends a repeated name once. A bad identifier
// anywhere throws, so the caller gets no partial list; an empty input gives no requests.
std::vector<ServiceRequest> RequestsByName(std::string_view base, Product product, std::span<const std::string> icao) {
  RefuseWinds(product, "RequestsByName");
  const std::size_t per_request = StationsPerRequest(product);
  const std::size_t fixed_length =
      base.size() + Endpoint(product).size() + std::string_view("?ids=").size() + Tail(product).size();
  std::vector<ServiceRequest> requests;
  std::vector<std::string> names;
  std::vector<std::string> seen;
  std::size_t length = fixed_length;
  for (const auto& name : icao) {
    if (!IsStationIdentifier(name)) {
      throw std::invalid_argument("not a station identifier: \"" + name + "\"");
    }
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
    seen.push_back(name);
    // Every name after the first costs one more character for its comma. With the default base, 40
    // observation stations come to 66 + 4 + 39 * 5 = 265 characters, so the length limit matters
    // only for a much longer base.
    const std::size_t added = name.size() + (names.empty() ? 0 : 1);
    // The check for an empty batch keeps a request without names from being pushed when the first
    // name alone passes the length limit.
    if (!names.empty() && (names.size() == per_request || length + added > kLongestRequestUrl)) {
      requests.push_back(ByNames(base, product, std::move(names)));
      // A moved-from vector has no guaranteed content, so it is cleared before the next batch
      // starts.
      names.clear();
      length = fixed_length;
    }
    // Worked out again instead of using added, because a batch just closed leaves names empty and
    // the name then needs no comma.
    length += name.size() + (names.empty() ? 0 : 1);
    names.push_back(name);
  }
  if (!names.empty()) requests.push_back(ByNames(base, product, std::move(names)));
  return requests;
}

// Haversine formula, which stays accurate for short distances. Longitudes need no normalising,
// since the squared sine of half their difference repeats every 360 degrees.
double NauticalMilesBetween(Position a, Position b) {
  const double phi1 = Radians(a.latitude);
  const double phi2 = Radians(b.latitude);
  const double dphi = phi2 - phi1;
  const double dlambda = Radians(b.longitude - a.longitude);
  const double h = std::sin(dphi / 2) * std::sin(dphi / 2) +
                   std::cos(phi1) * std::cos(phi2) * std::sin(dlambda / 2) * std::sin(dlambda / 2);
  // Rounding can lift the root just above 1 for points on opposite sides of the Earth, where asin
  // would return NaN.
  return 2.0 * kEarthRadiusNauticalMiles * std::asin(std::min(1.0, std::sqrt(h)));
}

std::vector<Box> BoxesAround(Position centre, double nautical_miles) {
  // Written as a negated comparison so that NaN is refused as well.
  if (!(nautical_miles > 0) || !std::isfinite(nautical_miles)) {
    throw std::invalid_argument("a distance above 0 is needed");
  }
  if (!(centre.latitude >= -90 && centre.latitude <= 90) || !std::isfinite(centre.longitude)) {
    throw std::invalid_argument("not a position on the Earth");
  }
  // Brings any finite longitude into -180 to 180: 370 becomes 10, and -190 becomes 170.
  double longitude = std::fmod(centre.longitude, 360.0);
  if (longitude > 180) longitude -= 360;
  if (longitude < -180) longitude += 360;

  const double angle = nautical_miles / kEarthRadiusNauticalMiles;  // radians of arc
  const double reach = Degrees(angle);
  const double south = centre.latitude - reach;
  const double north = centre.latitude + reach;
  // Also catches every reach of 90 degrees or more, so below here the angle is under a right angle
  // and the asin argument stays below 1.
  if (south <= -90 || north >= 90) {
    // A pole lies within the circle: every longitude.
    return {Box{std::max(south, -90.0), -180, std::min(north, 90.0), 180}};
  }
  // The meridians that touch the circle: sin(angle) / cos(latitude) < 1 here,
  // since the circle reaches no pole.
  const double spread = Degrees(std::asin(std::sin(angle) / std::cos(Radians(centre.latitude))));
  const double west = longitude - spread;
  const double east = longitude + spread;
  // The spread is below 90 degrees, so at most one side can pass the antimeridian. Centre 179 with
  // a spread of 2 ends at 181 and gives boxes from 177 to 180 and from -180 to -179.
  if (west < -180) return {Box{south, west + 360, north, 180}, Box{south, -180, north, east}};
  if (east > 180) return {Box{south, west, north, 180}, Box{south, -180, north, east - 360}};
  return {Box{south, west, north, east}};
}

std::vector<ServiceRequest> RequestsNear(std::string_view base, Product product, Position centre, double nautical_miles,
                                         std::span<const SelectedStation> known) {
  RefuseWinds(product, "RequestsNear");
  std::vector<Position> positions;
  for (const auto& station : known) positions.push_back({station.latitude, station.longitude});
  std::vector<ServiceRequest> requests;
  for (const auto& box : BoxesAround(centre, nautical_miles)) {
    std::vector<Box> pieces;
    // Each box gets the full list of positions, as Cut drops those outside it; with no known
    // stations each box becomes one request.
    Cut(box, positions, StationsPerRequest(product), 0, pieces);
    for (const auto& piece : pieces) requests.push_back(ByBox(base, product, piece));
  }
  return requests;
}

std::vector<ServiceRequest> RequestsForState(std::string_view base, Product product, std::string_view state,
                                             std::span<const SelectedStation> known_in_state) {
  RefuseWinds(product, "RequestsForState");
  if (!IsRegionCode(state)) {
    throw std::invalid_argument("not a state or province: \"" + std::string(state) + "\"");
  }
  // Exactly the limit still goes out as "@XX". Above it only the stations in the table are asked
  // for, since a request by name cannot bring others.
  if (known_in_state.size() > StationsPerRequest(product)) {
    std::vector<std::string> names;
    for (const auto& station : known_in_state) names.push_back(station.icao);
    return RequestsByName(base, product, names);
  }
  ServiceRequest request;
  request.product = product;
  request.url =
      std::string(base) + std::string(Endpoint(product)) + "?ids=@" + std::string(state) + std::string(Tail(product));
  request.asks_for = "@" + std::string(state);
  return {request};
}

// Gives nothing for an empty or unlisted code; the match is exact, so lower case finds nothing.
std::optional<std::string_view> WindsRegionOf(std::string_view region_code) {
  for (const auto& entry : kWindsRegions) {
    if (entry.state == region_code) return entry.region;
  }
  return std::nullopt;
}

std::optional<WindsPlan> PlanWinds(std::string_view base, std::span<const SelectedStation> stations) {
  // Regions in the order their first station comes, with their counts.
  std::vector<std::pair<std::string_view, std::size_t>> counts;
  for (const auto& station : stations) {
    const auto region = WindsRegionOf(station.region);
    if (!region) continue;
    auto found = std::find_if(counts.begin(), counts.end(), [&](const auto& entry) { return entry.first == *region; });
    if (found == counts.end()) {
      counts.emplace_back(*region, 1);
    } else {
      ++found->second;
    }
  }
  // Also protects the dereference of best below, as max_element of an empty range returns its end.
  if (counts.empty()) return std::nullopt;
  const auto best = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
    // For stations in TX, IA, IL the counts are dfw 1 and chi 2, so chi wins; with TX and IA alone
    // dfw wins because it came first.
    return a.second < b.second;  // the first of equals stays the largest
  });

  WindsPlan plan;
  plan.region = std::string(best->first);
  plan.request.product = Product::kWinds;
  plan.request.url = std::string(base) + "windtemp?region=" + plan.region + "&level=low&fcst=06";
  plan.request.asks_for = "region " + plan.region;
  for (const auto& station : stations) {
    // An empty optional differs from any region, so stations without a winds region are listed
    // here along with those of other regions.
    if (WindsRegionOf(station.region) != best->first) plan.without_winds.push_back(station.icao);
  }
  return plan;
}

}  // namespace xav::import
