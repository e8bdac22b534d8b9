// The station table of old identifiers: genuine pairs and regions, what it
// leaves out, distances, the selections by region and by distance; the
// script that makes the table from OurAirports' rows, and the build step
// that makes the program's rows from the table.
#include "importer/station_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/scratch_directory.h"

namespace xav::import {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

std::vector<std::string> Icaos(const std::vector<const StationRecord*>& stations) {
  std::vector<std::string> icaos;
  for (const StationRecord* station : stations) icaos.emplace_back(station->Icao());
  return icaos;
}

TEST(StationTableTest, GenuineStationsHaveTheirOldIdentifiersAndRegions) {
  const struct {
    const char* icao;
    const char* old_identifier;
    const char* region;
  } cases[] = {
      {"PAFA", "FAI", "AK"},                         // Fairbanks: dropping the P would give AFA
      {"PAJN", "JNU", "AK"}, {"PABE", "BET", "AK"},  // Bethel, not Allentown's ABE
      {"PANC", "ANC", "AK"}, {"PPIT", "16A", "AK"},  // Nunapitchuk, not Pittsburgh's PIT
      {"PHOG", "OGG", "HI"}, {"PHTO", "ITO", "HI"}, {"PHKO", "KOA", "HI"}, {"PGUA", "UAM", "GU"},
      {"TJSJ", "SJU", "PR"}, {"CYYZ", "YYZ", "ON"}, {"KPIT", "PIT", "PA"}, {"KABE", "ABE", "PA"},
      {"KDSM", "DSM", "IA"}, {"KYKM", "YKM", "WA"},  // Yakima keeps YKM, which Kincardine's CYKM would also give
  };
  for (const auto& c : cases) {
    const StationRecord* station = FindStation(c.icao);
    ASSERT_NE(station, nullptr) << c.icao;
    EXPECT_EQ(station->OldIdentifier(), c.old_identifier) << c.icao;
    EXPECT_EQ(station->Region(), c.region) << c.icao;
    EXPECT_EQ(FindStationByOldIdentifier(c.old_identifier), station) << c.old_identifier;
  }
}

TEST(StationTableTest, LeavesOutWhatHasNoOldIdentifierOfItsOwn) {
  for (const char* icao : {"CYZD",  // Downsview, Toronto: closed
                           "KMWN",  // Mount Washington: a heliport without an FAA identifier
                           "CYKM",  // Kincardine: YKM is Yakima's
                           "PKWA",  // Kwajalein: the Marshall Islands
                           "PAJO",  // Johnstone Point: FAA identifier 2AK5, four characters
                           "EGLL", "kdsm", "KDS", "KDSMX", ""}) {
    EXPECT_EQ(FindStation(icao), nullptr) << icao;
  }
  for (const char* old_identifier : {"YZD", "AFA", "2AK5", "dsm", ""}) {
    EXPECT_EQ(FindStationByOldIdentifier(old_identifier), nullptr) << old_identifier;
  }
}

// The program's rows are the committed table, line for line: the build
// step loses, reorders or mixes up nothing.
TEST(StationTableTest, HoldsEveryLineOfTheCommittedTable) {
  std::istringstream table(test::ReadFile(test::SourcePath("importer/data/old_identifiers.txt")));
  const auto stations = AllStations();
  std::size_t row = 0;
  for (std::string line; std::getline(table, line);) {
    if (line.starts_with("#")) continue;
    std::istringstream fields(line);
    std::string icao, old_identifier, region;
    double latitude = 0, longitude = 0;
    ASSERT_TRUE(fields >> icao >> old_identifier >> latitude >> longitude >> region) << line;
    ASSERT_LT(row, stations.size()) << line;
    const StationRecord& station = stations[row++];
    EXPECT_EQ(station.Icao(), icao);
    EXPECT_EQ(station.OldIdentifier(), old_identifier) << icao;
    EXPECT_EQ(station.Region(), region) << icao;
    EXPECT_DOUBLE_EQ(station.Position().latitude, latitude) << icao;
    EXPECT_DOUBLE_EQ(station.Position().longitude, longitude) << icao;
  }
  EXPECT_EQ(row, stations.size());
  EXPECT_EQ(row, 3009u);
}

TEST(StationTableTest, MeasuresGreatCircleDistancesInNauticalMiles) {
  // Expected values by the spherical law of cosines on the table's
  // positions, radius 6371.0088 km; on the WGS 84 ellipsoid KDSM to KORD
  // is 259.62 nm.
  const struct {
    const char* from;
    const char* to;
    double nautical_miles;
  } cases[] = {
      {"KDSM", "KORD", 258.953},
      {"CYYZ", "KPIT", 193.073},
      {"PHNL", "PGUM", 3298.426},  // across the 180th meridian
      {"PAFA", "TJSJ", 4197.661},
  };
  for (const auto& c : cases) {
    const GeoPosition from = FindStation(c.from)->Position();
    const GeoPosition to = FindStation(c.to)->Position();
    EXPECT_NEAR(DistanceNm(from, to), c.nautical_miles, 0.01) << c.from << " " << c.to;
    EXPECT_NEAR(DistanceNm(to, from), c.nautical_miles, 0.01) << c.to << " " << c.from;
  }
  const GeoPosition kdsm = FindStation("KDSM")->Position();
  EXPECT_EQ(DistanceNm(kdsm, kdsm), 0);
  const double half_round = 6371008.8 / 1852 * std::numbers::pi;
  EXPECT_NEAR(DistanceNm({0, 0}, {0, 180}), half_round, 1e-6);
  EXPECT_NEAR(DistanceNm({90, 0}, {-90, 0}), half_round, 1e-6);
  EXPECT_NEAR(DistanceNm({0, 179.5}, {0, -179.5}), half_round / 180, 1e-6);
}

TEST(StationTableTest, SelectsStationsNearestFirstAndByRegion) {
  // Within 30 nm of Des Moines: Ankeny 10.3, Ames 27.5, Knoxville 28.2,
  // Perry 28.6, Newton 29.7 (computed apart from the program).
  const GeoPosition kdsm = FindStation("KDSM")->Position();
  EXPECT_THAT(Icaos(StationsWithin(kdsm, 30)), ElementsAre("KDSM", "KIKV", "KAMW", "KOXV", "KPRO", "KTNU"));
  EXPECT_THAT(Icaos(StationsWithin(kdsm, 10)), ElementsAre("KDSM"));
  EXPECT_THAT(Icaos(StationsWithin(kdsm, -1)), ElementsAre());

  EXPECT_THAT(Icaos(StationsInRegion("PR")),
              ElementsAre("TJAB", "TJBQ", "TJCP", "TJIG", "TJMZ", "TJPS", "TJRV", "TJSJ", "TJVQ"));
  EXPECT_THAT(Icaos(StationsInRegion("AS")), ElementsAre("NSAS", "NSFQ", "NSTU"));
  EXPECT_THAT(Icaos(StationsInRegion("UM")), ElementsAre("PLPA", "PMDY", "PWAK"));
  const auto iowa = StationsInRegion("IA");
  EXPECT_THAT(Icaos(iowa), testing::Contains("KDSM"));
  for (const StationRecord* station : iowa) EXPECT_EQ(station->Region(), "IA") << station->Icao();
  EXPECT_THAT(Icaos(StationsInRegion("ia")), ElementsAre());
  EXPECT_THAT(Icaos(StationsInRegion("")), ElementsAre());
}

// ---- The script that makes the table ------------------------------------

constexpr const char* kPinnedBlob = "cb59571adcf57b87063519b836611ffa71c49b1a";

test::ProgramRun MakeTable(const std::string& arguments) {
  return test::RunProgram("python3 " + test::ShellQuoted(test::SourcePath("scripts/make-station-table.py")) + " " +
                          arguments);
}

std::string Rows(const std::string& table) {
  std::istringstream in(table);
  std::string rows;
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with("#")) rows += line + "\n";
  }
  return rows;
}

TEST(StationTableScriptTest, MakesTheTableOfGenuineRowsByItsRules) {
  test::ScratchDirectory scratch;
  const std::string csv = test::SourcePath("tests/importer/airports/ourairports-airports.csv");
  const auto run = MakeTable("--any " + test::ShellQuoted(csv) + " -o table.txt");
  ASSERT_EQ(run.exit_status, 0) << run.err;
  // Left out: CYKM (YKM is Yakima's), CYZD (closed), KMWN and PAJO (no
  // three-character FAA identifier), PKWA (the Marshall Islands).
  EXPECT_EQ(Rows(test::ReadFile("table.txt")),
            "CYLK YLK  62.4178 -110.6828 NT\n"
            "CYLS YLS  44.4851  -79.5547 ON\n"
            "CYMY YMY  50.7172  -93.3845 ON\n"
            "CYYZ YYZ  43.6759  -79.6294 ON\n"
            "KDSM DSM  41.5340  -93.6567 IA\n"
            "KJPX JPX  40.9600  -72.2511 NY\n"
            "KTBX 49U  43.2513 -108.1210 WY\n"
            "KYKM YKM  46.5682 -120.5440 WA\n"
            "PAFA FAI  64.8151 -147.8560 AK\n"
            "PGUA UAM  13.5840  144.9300 GU\n"
            "PHTO ITO  19.7214 -155.0454 HI\n"
            "PPIT 16A  60.9056 -162.4405 AK\n"
            "TJSJ SJU  18.4394  -66.0018 PR\n");
  EXPECT_THAT(test::ReadFile("table.txt"),
              HasSubstr("# a copy of OurAirports' airports.csv that is not the pinned one"));
  EXPECT_THAT(run.err, HasSubstr("old identifier YKM: kept KYKM YKM (Yakima Air Terminal McAllister Field, "
                                 "medium_airport, US-WA, OurAirports 3958); left out CYKM YKM (Kincardine Municipal "
                                 "Airport, medium_airport, CA-ON, OurAirports 1340)\n"));
  EXPECT_THAT(run.err, HasSubstr("18 rows read, 13 stations: 7 of the United States, 2 of its territories, "
                                 "4 of Canada"));
}

TEST(StationTableScriptTest, KeepsOneStationOfAClashByTheStatedOrder) {
  test::ScratchDirectory scratch;
  test::WriteFile("clashes.csv",
                  "id,ident,type,name,latitude_deg,longitude_deg,iso_country,iso_region,scheduled_service,"
                  "gps_code,local_code\n"
                  // one key: an airport before a heliport
                  "1,KAAA,heliport,A Heliport,40,-90,US,US-IL,yes,KAAA,AAA\n"
                  "2,KAAA,small_airport,A Field,40.1,-90.1,US,US-IL,no,KAAA,AAA\n"
                  // one old identifier: the K station, all else alike
                  "3,PBBB,small_airport,B Strip,60,-150,US,US-AK,no,PBBB,BBB\n"
                  "4,KBBB,small_airport,B Field,41,-91,US,US-IA,no,KBBB,BBB\n"
                  // the FAA's identifier before one made from a Canadian code
                  "5,CCCC,small_airport,C Field,45,-75,CA,CA-ON,no,CCCC,\n"
                  "6,KXCC,small_airport,C Strip,40,-80,US,US-PA,no,KXCC,CCC\n"
                  // the larger kind before scheduled service
                  "7,KDDD,heliport,D Heliport,35,-95,US,US-OK,yes,KDDD,DDD\n"
                  "8,PDDD,seaplane_base,D Base,58,-134,US,US-AK,no,PDDD,DDD\n");
  const auto run = MakeTable("--any clashes.csv -o -");
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(Rows(run.out),
            "KAAA AAA  40.1000  -90.1000 IL\n"
            "KBBB BBB  41.0000  -91.0000 IA\n"
            "KXCC CCC  40.0000  -80.0000 PA\n"
            "PDDD DDD  58.0000 -134.0000 AK\n");
  EXPECT_THAT(run.err, HasSubstr("ICAO KAAA: kept KAAA AAA (A Field,"));
  EXPECT_THAT(run.err, HasSubstr("old identifier BBB: kept KBBB BBB (B Field,"));
  EXPECT_THAT(run.err, HasSubstr("old identifier CCC: kept KXCC CCC (C Strip,"));
  EXPECT_THAT(run.err, HasSubstr("old identifier DDD: kept PDDD DDD (D Base,"));
  EXPECT_THAT(run.err, HasSubstr("ICAO identifiers of more than one row: 1; "
                                 "old identifiers of more than one station: 3"));
}

TEST(StationTableScriptTest, RefusesAnotherFileThanThePinnedCopy) {
  test::ScratchDirectory scratch;
  const std::string csv = test::SourcePath("tests/importer/airports/ourairports-airports.csv");
  const auto run = MakeTable(test::ShellQuoted(csv) + " -o table.txt");
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_THAT(run.err, HasSubstr(std::string("not ") + kPinnedBlob + ", the pinned airports.csv"));
  EXPECT_FALSE(std::filesystem::exists("table.txt"));

  test::WriteFile("reports.csv", "KDSM 241753Z 18012KT 10SM CLR 20/05 A3001\n");
  const auto wrong = MakeTable("--any reports.csv -o table.txt");
  EXPECT_EQ(wrong.exit_status, 1);
  EXPECT_THAT(wrong.err, HasSubstr("no airports.csv: the columns"));
  EXPECT_FALSE(std::filesystem::exists("table.txt"));
}

// The committed table is what the script makes of the pinned CSV, byte for
// byte. The CSV is not in the repository: set XAVCIS_AIRPORTS_CSV to a copy
// (importer/data/SOURCES.md says how to get it).
TEST(StationTableScriptTest, MakesTheCommittedTableFromThePinnedCsv) {
  const char* csv = std::getenv("XAVCIS_AIRPORTS_CSV");
  if (csv == nullptr || *csv == '\0') {
    GTEST_SKIP() << "XAVCIS_AIRPORTS_CSV names no copy of the pinned airports.csv (git blob " << kPinnedBlob
                 << "); importer/data/SOURCES.md says how to get it";
  }
  test::ScratchDirectory scratch;
  const auto run = MakeTable(test::ShellQuoted(csv) + " -o table.txt");
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_TRUE(test::ReadFile("table.txt") == test::ReadFile(test::SourcePath("importer/data/old_identifiers.txt")))
      << "importer/data/old_identifiers.txt is not what the script makes of " << csv;
}

// ---- The build step that makes the program's rows -----------------------

test::ProgramRun MakeRows(const std::string& table) {
  test::WriteFile("table.txt", table);
  return test::RunProgram(test::ShellQuoted(XAVCIS_CMAKE) + " -DTABLE=table.txt -DOUTPUT=rows.cpp -P " +
                          test::ShellQuoted(test::SourcePath("cmake/station_table_source.cmake")));
}

TEST(StationTableRowsTest, WritesTheRowsAndTheIndexOfOldIdentifiers) {
  test::ScratchDirectory scratch;
  const auto run = MakeRows(
      "# a comment\n"
      "KAAA ZZZ  40.0000  -90.0000 IL\n"
      "KBBB AAA  41.5000  -91.2500 IA\n"
      "PCCC 1C2 -14.0001  170.0000 AS\n");
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const std::string rows = test::ReadFile("rows.cpp");
  EXPECT_THAT(rows, HasSubstr("    {\"KAAA\", \"ZZZ\", \"IL\", {40.0000, -90.0000}},\n"
                              "    {\"KBBB\", \"AAA\", \"IA\", {41.5000, -91.2500}},\n"
                              "    {\"PCCC\", \"1C2\", \"AS\", {-14.0001, 170.0000}},\n};"));
  EXPECT_THAT(rows, HasSubstr("kRowsByOldIdentifier[] = {\n    2,\n    1,\n    0,\n};"));
}

TEST(StationTableRowsTest, RefusesATableThatWouldMisleadTheLookups) {
  const struct {
    const char* table;
    const char* message;
  } cases[] = {
      {"KDSM DSM  41.5340  -93.6567\n", "table.txt:1: \"KDSM DSM  41.5340  -93.6567\" is no row"},
      {"KDSM DSM  41.534  -93.6567 IA\n", "is no row"},
      {"KDSM dsm  41.5340  -93.6567 IA\n", "is no row"},
      {"KORD ORD  41.9786  -87.9048 IL\nKDSM DSM  41.5340  -93.6567 IA\n", "table.txt:2: KDSM comes after KORD"},
      {"KDSM DSM  41.5340  -93.6567 IA\nKDSM DSX  41.5340  -93.6567 IA\n", "table.txt:2: KDSM comes after KDSM"},
      {"CYKM YKM  44.2014  -81.6067 ON\nKYKM YKM  46.5682 -120.5440 WA\n", "the old identifier YKM again (line 1)"},
      {"KDSM DSM  91.5340  -93.6567 IA\n", "off the globe"},
      {"# nothing but a comment\n", "table.txt: no station"},
  };
  for (const auto& c : cases) {
    test::ScratchDirectory scratch;
    const auto run = MakeRows(c.table);
    EXPECT_NE(run.exit_status, 0) << c.table;
    EXPECT_THAT(run.err, HasSubstr(c.message)) << c.table;
    EXPECT_FALSE(std::filesystem::exists("rows.cpp")) << c.table;
  }
}

}  // namespace
}  // namespace xav::import
