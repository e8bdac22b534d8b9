// The requests to the weather service: the base address, the identifiers
// that may go into an address, requests by name, by box and by state cut
// to the service's limits, the winds region; and whether an answer is
// report text.
#include "importer/weather_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <stdexcept>

#include "importer/service_response.h"
#include "xavcis/version.h"

namespace xav::import {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The expected addresses below are this text with the product's path put straight after it, so the
// closing slash is needed.
constexpr const char* kBase = "http://127.0.0.1:8080/ok/";

// The option wins over the variable, and the variable over the default. A variable that is set but
// empty counts as not set. A missing closing slash is added, one already there is not doubled, and
// the letter case is left as given.
TEST(ServiceBaseTest, ComesFromTheOptionThenTheVariableThenTheDefault) {
  const struct {
    std::optional<std::string_view> option;
    const char* variable;
    const char* base;
  } cases[] = {
      {std::nullopt, nullptr, "https://aviationweather.gov/api/data/"},
      {std::nullopt, "", "https://aviationweather.gov/api/data/"},
      {std::nullopt, "http://127.0.0.1:8080/ok", "http://127.0.0.1:8080/ok/"},
      {std::nullopt, "http://127.0.0.1:8080/ok/", "http://127.0.0.1:8080/ok/"},
      {"https://mirror.example/api/data", "http://127.0.0.1:8080/", "https://mirror.example/api/data/"},
      {"HTTPS://Mirror.example", nullptr, "HTTPS://Mirror.example/"},
  };
  for (const auto& c : cases) {
    const auto resolved = ResolveServiceBase(c.option, c.variable);
    // An empty error is the sign of success; the refusals below have an empty base instead.
    EXPECT_EQ(resolved.error, "") << c.base;
    EXPECT_EQ(resolved.base, c.base);
  }
}

// An empty option is an error, though an empty variable falls back to the default: whoever gives
// the option must name an address. A "?" or "#" is refused because paths and parameters are
// appended to the base, and would land inside its query or fragment.
TEST(ServiceBaseTest, RefusesWhatIsNoBaseAddress) {
  const struct {
    const char* base;
    const char* why;
  } cases[] = {
      {"", "is empty"},
      {"file:///etc/", "does not start with http:// or https://"},
      {"ftp://example.org/", "does not start with http:// or https://"},
      {"aviationweather.gov/api/data/", "does not start with http:// or https://"},
      {"https://", "names no host"},
      {"http:///api/", "names no host"},
      {"https://example.org/metar?ids=KDSM", "holds a \"?\" or \"#\""},
      {"https://example.org/#top", "holds a \"?\" or \"#\""},
      {"https://example.org/api data/", "holds a space or a character that is not printable ASCII"},
      {"https://example.org/\n", "holds a space or a character that is not printable ASCII"},
  };
  for (const auto& c : cases) {
    const auto resolved = ResolveServiceBase(std::string_view(c.base), nullptr);
    EXPECT_EQ(resolved.base, "") << c.base;
    EXPECT_THAT(resolved.error, HasSubstr(c.why)) << c.base;
  }
  // The same checks apply to an address from the variable, and the message names the variable so
  // that the user knows where to correct it.
  EXPECT_EQ(ResolveServiceBase(std::nullopt, "ftp://x/").error,
            "the weather service address \"ftp://x/\" (XAVCIS_WEATHER_URL) does not start with "
            "http:// or https://");
}

// Length is counted in bytes: the case ending in \xC3\x84 has four of them and is refused for its
// characters, not its length. "@IA" is refused because the "@" form asks for a whole state.
TEST(StationIdentifierTest, OnlyFourCapitalsOrDigitsGoIntoAnAddress) {
  const struct {
    const char* text;
    std::optional<std::string> identifier;
  } cases[] = {
      {"KDSM", "KDSM"}, {"kdsm", "KDSM"}, {"K3N6", "K3N6"}, {"CYYZ", "CYYZ"}, {"KDS", {}},        {"KDSMX", {}},
      {"KD M", {}},     {"KD,M", {}},     {"KD&M", {}},     {"@IA", {}},      {"KD\xC3\x84", {}}, {"", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StationIdentifierFrom(c.text), c.identifier) << c.text;
    // StationIdentifierFrom turns small letters into capitals, but IsStationIdentifier only tests
    // the text as it stands. So "kdsm" yields KDSM from the first and false from the second.
    EXPECT_EQ(IsStationIdentifier(c.text), c.identifier.has_value() && c.identifier == c.text) << c.text;
  }
  EXPECT_TRUE(IsRegionCode("IA"));
  // Region codes must already be in capitals.
  EXPECT_FALSE(IsRegionCode("ia"));
  EXPECT_FALSE(IsRegionCode("I"));
  EXPECT_FALSE(IsRegionCode("@I"));
}

// A repeated name is asked for once, at its first place. Only observations carry the hours
// parameter.
TEST(ServiceRequestTest, AsksByNameForEachProduct) {
  const std::vector<std::string> names = {"KDSM", "KORD", "KDSM"};
  const auto metar = RequestsByName(kBase, Product::kObservations, names);
  ASSERT_EQ(metar.size(), 1u);
  EXPECT_EQ(metar[0].url, "http://127.0.0.1:8080/ok/metar?ids=KDSM,KORD&format=raw&hours=3");
  EXPECT_EQ(metar[0].asks_for, "KDSM,KORD");
  EXPECT_THAT(metar[0].stations, ElementsAre("KDSM", "KORD"));
  EXPECT_EQ(metar[0].product, Product::kObservations);

  const auto taf = RequestsByName(kBase, Product::kForecasts, names);
  ASSERT_EQ(taf.size(), 1u);
  EXPECT_EQ(taf[0].url, "http://127.0.0.1:8080/ok/taf?ids=KDSM,KORD&format=raw");

  // No names means no request at all, rather than one with an empty list.
  EXPECT_TRUE(RequestsByName(kBase, Product::kObservations, {}).empty());
  EXPECT_EQ(ImportUserAgent(), "xavcis-import/" + std::string(kVersion));
}

// Makes distinct four-character names, a letter for the hundreds and two digits for the rest: 0 is
// KA00, 39 is KA39, 100 is KB00. They must differ, since RequestsByName drops repeats and the
// sizes below would then not add up.
std::vector<std::string> Stations(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    names.push_back(std::string("K") + static_cast<char>('A' + i / 100) + static_cast<char>('0' + i / 10 % 10) +
                    static_cast<char>('0' + i % 10));
  }
  return names;
}

// Two limits apply, stations per request and length of the address, and whichever is reached first
// makes the cut. In the long-base case 52 names with 51 commas take 259 of the 263 characters; a
// 53rd would need 264.
TEST(ServiceRequestTest, CutsRequestsByNameToTheServicesLimits) {
  const struct {
    Product product;
    int stations;
    std::string base;
    std::vector<std::size_t> sizes;
  } cases[] = {
      {Product::kObservations, 100, kBase, {40, 40, 20}},
      {Product::kObservations, 40, kBase, {40}},
      {Product::kForecasts, 100, kBase, {100}},
      {Product::kForecasts, 250, kBase, {100, 100, 50}},
      // A base of 1718 characters, "taf?ids=" and "&format=raw" leave 263 for
      // the names: 52 of them, with their commas.
      {Product::kForecasts, 100, "http://127.0.0.1/" + std::string(1700, 'a') + "/", {52, 48}},
  };
  for (const auto& c : cases) {
    const auto names = Stations(c.stations);
    const auto requests = RequestsByName(c.base, c.product, names);
    std::vector<std::size_t> sizes;
    std::vector<std::string> asked;
    for (const auto& request : requests) {
      sizes.push_back(request.stations.size());
      // The names are gathered in request order, so the comparison after the loop shows that none
      // is lost, repeated or moved by the cutting.
      asked.insert(asked.end(), request.stations.begin(), request.stations.end());
      EXPECT_LE(request.url.size(), kLongestRequestUrl);
    }
    EXPECT_EQ(sizes, c.sizes) << c.stations;
    EXPECT_EQ(asked, names);
  }
  const auto described = RequestsByName(kBase, Product::kObservations, Stations(40));
  // The description names the first five stations and counts the rest, so it stays short even for
  // a full request of 40.
  EXPECT_EQ(described[0].asks_for, "KA00,KA01,KA02,KA03,KA04 and 35 more");
}

// The "&" cases would add a parameter of their own to the address. Small letters are refused here
// too, so callers have to convert names with StationIdentifierFrom first. A bad name throws
// instead of being skipped.
TEST(ServiceRequestTest, RefusesWhatCouldChangeTheAddress) {
  for (const std::string name : {"KDSM&bbox=0,0,90,180", "KDS", "kdsm", "K/../", "KD M"}) {
    EXPECT_THROW(RequestsByName(kBase, Product::kObservations, std::vector<std::string>{name}), std::invalid_argument)
        << name;
  }
  // Winds are asked for by region through PlanWinds, so a request for them by station name is a
  // caller's mistake.
  EXPECT_THROW(RequestsByName(kBase, Product::kWinds, std::vector<std::string>{"KDSM"}), std::invalid_argument);
  EXPECT_THROW(RequestsForState(kBase, Product::kObservations, "IA&x=1", {}), std::invalid_argument);
  EXPECT_THROW(RequestsForState(kBase, Product::kObservations, "ia", {}), std::invalid_argument);
}

// The point at a distance and bearing from a start, on the same sphere.
Position Destination(Position start, double nautical_miles, double bearing_degrees) {
  // Distance divided by the sphere's radius in nautical miles gives the angle in radians: 150
  // miles is 0.0436, or about 2.5 degrees.
  const double angle = nautical_miles / 3440.065;
  const double phi = start.latitude * std::numbers::pi / 180;
  const double lambda = start.longitude * std::numbers::pi / 180;
  const double theta = bearing_degrees * std::numbers::pi / 180;
  const double phi2 = std::asin(std::sin(phi) * std::cos(angle) + std::cos(phi) * std::sin(angle) * std::cos(theta));
  // atan2 keeps the quadrant, so the result also holds for paths that pass over a pole.
  double lambda2 = lambda + std::atan2(std::sin(theta) * std::sin(angle) * std::cos(phi),
                                       std::cos(angle) - std::sin(phi) * std::sin(phi2));
  // The sum can run past the antimeridian, for instance to -182, which must become 178 before it
  // is compared with box edges between -180 and 180.
  double longitude = lambda2 * 180 / std::numbers::pi;
  while (longitude > 180) longitude -= 360;
  while (longitude < -180) longitude += 360;
  return {phi2 * 180 / std::numbers::pi, longitude};
}

// A circle across the antimeridian needs two boxes, since west must not exceed east within one. A
// circle around a pole takes one: 600 miles from 82.5 degrees north is about 10 degrees, which
// passes 90, so the circle has points at every longitude.
TEST(ServiceRequestTest, TheBoxesHoldTheWholeCircleAndLittleMore) {
  const struct {
    const char* what;
    Position centre;
    double miles;
    std::size_t boxes;
  } cases[] = {
      {"Des Moines", {41.534, -93.663}, 150, 1},
      {"Anchorage, wide", {61.174, -149.996}, 600, 1},
      {"Adak, over the antimeridian", {51.878, -176.646}, 300, 2},
      {"Guam, near nothing", {13.484, 144.796}, 50, 1},
      {"Kiribati, over it eastwards", {1.986, 179.5}, 100, 2},
      {"Alert, around the pole", {82.518, -62.281}, 600, 1},
      {"McMurdo, around the other pole", {-77.85, 166.67}, 900, 1},
  };
  for (const auto& c : cases) {
    const auto boxes = BoxesAround(c.centre, c.miles);
    EXPECT_EQ(boxes.size(), c.boxes) << c.what;
    for (double bearing = 0; bearing < 360; bearing += 5) {
      // Points are tried halfway out and almost at the rim. Using 0.999 instead of 1 keeps
      // rounding from putting a rim point just outside.
      for (const double share : {0.5, 0.999}) {
        const Position p = Destination(c.centre, c.miles * share, bearing);
        // One box is enough to hold a point; with two boxes each covers only its side of the
        // antimeridian.
        const bool held = std::any_of(boxes.begin(), boxes.end(), [&](const Box& b) {
          return p.latitude >= b.min_latitude && p.latitude <= b.max_latitude && p.longitude >= b.min_longitude &&
                 p.longitude <= b.max_longitude;
        });
        EXPECT_TRUE(held) << c.what << " at " << bearing << " degrees";
      }
    }
    for (const auto& b : boxes) {
      EXPECT_GE(b.min_latitude, -90) << c.what;
      EXPECT_LE(b.max_latitude, 90) << c.what;
      EXPECT_GE(b.min_longitude, -180) << c.what;
      EXPECT_LE(b.max_longitude, 180) << c.what;
    }
  }
  // Tight: Des Moines's box reaches 150 NM north and not much further.
  const Box box = BoxesAround({41.534, -93.663}, 150).front();
  // A degree of latitude is 60.04 miles on this sphere, so the north edge should lie near 44.03.
  // The next check measures the south edge with NauticalMilesBetween.
  EXPECT_NEAR(box.max_latitude, 41.534 + 150.0 / 60.04, 0.01);
  EXPECT_NEAR(NauticalMilesBetween({41.534, -93.663}, {box.min_latitude, -93.663}), 150, 0.01);
  // A radius of zero and a latitude beyond the pole are refused with an exception, not answered
  // with an empty list.
  EXPECT_THROW(BoxesAround({41.5, -93.6}, 0), std::invalid_argument);
  EXPECT_THROW(BoxesAround({91, 0}, 10), std::invalid_argument);
}

TEST(ServiceRequestTest, AsksByBoxCutWhereTheTableKnowsTooManyStations) {
  // With no known stations there is nothing to count, so the box stays whole. Its edges run south,
  // west, north, east, rounded outward to two decimals: 39.036 becomes 39.03 and 44.032 becomes
  // 44.04, so that rounding never trims the circle.
  const auto plain = RequestsNear(kBase, Product::kObservations, {41.534, -93.663}, 150, {});
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0].url, "http://127.0.0.1:8080/ok/metar?bbox=39.03,-97.01,44.04,-90.32&format=raw&hours=3");
  EXPECT_EQ(plain[0].asks_for, "box 39.03,-97.01,44.04,-90.32");
  EXPECT_TRUE(plain[0].stations.empty());
  EXPECT_EQ(RequestsNear(kBase, Product::kForecasts, {41.534, -93.663}, 150, {})[0].url,
            "http://127.0.0.1:8080/ok/taf?bbox=39.03,-97.01,44.04,-90.32&format=raw");

  // 100 stations of the table on a grid around Des Moines, five of them on
  // one spot.
  std::vector<SelectedStation> known;
  // Multiplying by 37 modulo 95 visits each of the 95 columns once, because the two share no
  // factor. This scatters the stations over the box from 39.2 to 43.9 north instead of lining them
  // up on a diagonal.
  for (int i = 0; i < 95; ++i) {
    known.push_back({"K" + std::to_string(100 + i), 39.2 + 0.05 * i, -96.8 + 0.066 * (i * 37 % 95), "IA"});
  }
  // No cut can part stations on one spot, so these five must end up in a box together.
  for (int i = 0; i < 5; ++i) known.push_back({"KX0" + std::to_string(i), 41.534, -93.663, "IA"});
  // A hundred stations at 40 a request need at least three boxes, but fit the forecast limit in
  // one. Only a minimum is checked, because cuts need not fill every box.
  const struct {
    Product product;
    std::size_t limit;
    std::size_t least_requests;
  } cases[] = {{Product::kObservations, kObservationStationsPerRequest, 3},
               {Product::kForecasts, kForecastStationsPerRequest, 1}};
  for (const auto& c : cases) {
    const auto requests = RequestsNear(kBase, c.product, {41.534, -93.663}, 150, known);
    EXPECT_GE(requests.size(), c.least_requests);
    std::map<std::string, int> boxes_holding;
    for (const auto& request : requests) {
      double south, west, north, east;
      // The box is read back from the description, so the edges are tested as rounded for the
      // request.
      ASSERT_EQ(std::sscanf(request.asks_for.c_str(), "box %lf,%lf,%lf,%lf", &south, &west, &north, &east), 4);
      std::size_t inside = 0;
      for (const auto& s : known) {
        // Edges count as inside, so a station on a shared edge is counted in both boxes, and each
        // box must keep to the limit even then.
        if (s.latitude >= south && s.latitude <= north && s.longitude >= west && s.longitude <= east) {
          ++inside;
          ++boxes_holding[s.icao];
        }
      }
      EXPECT_LE(inside, c.limit) << request.asks_for;
    }
    // The map has an entry for each station found in at least one box, so equal sizes mean that
    // the cuts left no gap. Being in two boxes is allowed.
    EXPECT_EQ(boxes_holding.size(), known.size()) << "every station lies in a box";
  }

  // The circle around Adak crosses the antimeridian: the first box ends at 180 and the second
  // starts at -180.
  const auto adak = RequestsNear(kBase, Product::kObservations, {51.878, -176.646}, 300, {});
  ASSERT_EQ(adak.size(), 2u);
  EXPECT_THAT(adak[0].asks_for, testing::EndsWith(",180.00"));
  EXPECT_THAT(adak[1].asks_for, HasSubstr(",-180.00,"));
}

TEST(ServiceRequestTest, AsksForAStateByItsSelectorOrByNameWhenItHoldsTooMany) {
  std::vector<SelectedStation> iowa;
  // 41 stations are one more than a request for observations may ask for, so the first 40 test the
  // limit itself and the whole list the step past it.
  for (const auto& name : Stations(41)) iowa.push_back({name, 42, -93, "IA"});

  const auto few =
      RequestsForState(kBase, Product::kObservations, "IA", std::span(iowa).first(kObservationStationsPerRequest));
  ASSERT_EQ(few.size(), 1u);
  EXPECT_EQ(few[0].url, "http://127.0.0.1:8080/ok/metar?ids=@IA&format=raw&hours=3");
  EXPECT_EQ(few[0].asks_for, "@IA");
  // The selector needs no known stations; an empty list counts as within the limit.
  EXPECT_EQ(RequestsForState(kBase, Product::kForecasts, "ON", {})[0].url,
            "http://127.0.0.1:8080/ok/taf?ids=@ON&format=raw");

  // Past the limit the selector could ask for too much, so the known stations are asked for by
  // name, split over two requests.
  const auto many = RequestsForState(kBase, Product::kObservations, "IA", iowa);
  ASSERT_EQ(many.size(), 2u);
  EXPECT_EQ(many[0].stations.size() + many[1].stations.size(), 41u);
  EXPECT_EQ(RequestsForState(kBase, Product::kForecasts, "IA", iowa).size(), 1u) << "41 forecasts fit in one request";
}

// Codes outside the listed areas, an empty code and small letters give no region. The table
// samples which region a code gets; the loop below only makes sure that all 50 states and DC have
// one.
TEST(WindsRegionTest, EveryStateHasTheRegionOfItsAreaAndTheRestNone) {
  const struct {
    const char* code;
    std::optional<std::string_view> region;
  } cases[] = {
      {"IA", "chi"},    {"IL", "chi"},       {"NY", "bos"},       {"DC", "bos"}, {"OH", "bos"}, {"FL", "mia"},
      {"TX", "dfw"},    {"TN", "dfw"},       {"CO", "slc"},       {"AZ", "slc"}, {"CA", "sfo"}, {"AK", "alaska"},
      {"HI", "hawaii"}, {"GU", "other_pac"}, {"AS", "other_pac"}, {"PR", {}},    {"VI", {}},    {"ON", {}},
      {"", {}},         {"ia", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(WindsRegionOf(c.code), c.region) << c.code;

  const char* states[] = {"AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "DC", "FL", "GA", "HI", "ID",
                          "IL", "IN", "IA", "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO",
                          "MT", "NE", "NV", "NH", "NJ", "NM", "NY", "NC", "ND", "OH", "OK", "OR", "PA",
                          "RI", "SC", "SD", "TN", "TX", "UT", "VT", "VA", "WA", "WV", "WI", "WY"};
  for (const char* state : states) EXPECT_TRUE(WindsRegionOf(state).has_value()) << state;
}

// IA and IL give chi two votes against one for bos, and the stations without a region have no
// vote. All stations outside the chosen region are reported in their given order, both KJFK with
// its other region and those with none.
TEST(WindsRegionTest, TakesTheRegionOfMostStationsAndNamesTheOthers) {
  const std::vector<SelectedStation> mixed = {{"KJFK", 40.6, -73.8, "NY"}, {"KDSM", 41.5, -93.7, "IA"},
                                              {"CYYZ", 43.7, -79.6, "ON"}, {"KORD", 42.0, -87.9, "IL"},
                                              {"TJSJ", 18.4, -66.0, "PR"}, {"KXYZ", 0, 0, ""}};
  const auto plan = PlanWinds(kBase, mixed);
  ASSERT_TRUE(plan.has_value());
  EXPECT_EQ(plan->region, "chi");
  EXPECT_EQ(plan->request.url, "http://127.0.0.1:8080/ok/windtemp?region=chi&level=low&fcst=06");
  EXPECT_EQ(plan->request.asks_for, "region chi");
  EXPECT_EQ(plan->request.product, Product::kWinds);
  EXPECT_THAT(plan->without_winds, ElementsAre("KJFK", "CYYZ", "TJSJ", "KXYZ"));

  const std::vector<SelectedStation> tie = {{"KJFK", 40.6, -73.8, "NY"}, {"KDSM", 41.5, -93.7, "IA"}};
  // One vote each is a tie, which still has to give a plan, and the same one each time.
  EXPECT_EQ(PlanWinds(kBase, tie)->region, "bos");
  const std::vector<SelectedStation> canada = {{"CYYZ", 43.7, -79.6, "ON"}};
  // When no station has a region there is no plan, so callers must test the result before using
  // it.
  EXPECT_FALSE(PlanWinds(kBase, canada).has_value());
}

TEST(DistanceTest, IsTheGreatCircleInNauticalMiles) {
  EXPECT_NEAR(NauticalMilesBetween({41.534, -93.663}, {41.979, -87.905}), 259.2, 0.1);  // DSM-ORD
  EXPECT_NEAR(NauticalMilesBetween({0, 0}, {1, 0}), 60.04, 0.01);
  // The short way over the antimeridian is 4.35 degrees of longitude, not 355.65.
  EXPECT_NEAR(NauticalMilesBetween({51.878, -176.646}, {51.878, 179.0}), 161.4, 0.5);
  // Compared exactly: equal points must give a true zero, with no rounding left over.
  EXPECT_EQ(NauticalMilesBetween({41.5, -93.6}, {41.5, -93.6}), 0);
}

// A leading byte order mark does not stop a body from being report text, and blanks and line ends
// alone count as empty. HTML is recognised in either letter case and also after a first line of
// plain words. The binary case passes its length of 13, because a string made from the literal
// alone would end at the NUL and hold just "KDSM".
TEST(ServiceBodyTest, TellsReportTextFromPagesAndData) {
  const struct {
    std::string body;
    BodyKind kind;
  } cases[] = {
      {"KDSM 092254Z 00000KT 10SM CLR M03/M08 A3021\n", BodyKind::kReportText},
      {"TAF KDSM 311721Z 3118/0118 16014KT P6SM OVC007\n  FM010200 14005KT P6SM BKN015\n", BodyKind::kReportText},
      {"000 \nFBUS31 KWNO 080201\nFD1US1\nDATA BASED ON 080000Z\n", BodyKind::kReportText},
      {"\xEF\xBB\xBFKDSM 092254Z 00000KT\n", BodyKind::kReportText},
      {"", BodyKind::kEmpty},
      {" \r\n\n", BodyKind::kEmpty},
      {"<!DOCTYPE html>\n<html><body>Down</body></html>", BodyKind::kHtml},
      {"\n  <HTML><HEAD>", BodyKind::kHtml},
      {"Please wait\n<body>", BodyKind::kHtml},
      {"<?xml version=\"1.0\"?><response/>", BodyKind::kXml},
      {"{\"error\": \"bad\"}", BodyKind::kJson},
      {"[]", BodyKind::kJson},
      {std::string("KDSM\0 092254Z", 13), BodyKind::kBinary},
  };
  for (const auto& c : cases) EXPECT_EQ(ClassifyServiceBody(c.body), c.kind) << c.body;
  EXPECT_EQ(BodyKindWords(BodyKind::kHtml), "an HTML page");
}

}  // namespace
}  // namespace xav::import
