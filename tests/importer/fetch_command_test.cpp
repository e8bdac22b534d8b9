// xavcis-import --fetch as a whole command against the weather service's
// stand-in on 127.0.0.1: what it asks for, the capture it writes and what
// the converter makes of it, every way the service can fail, and the
// selections of stations with files as with --fetch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "tests/support/run_program.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/weather_server.h"
#include "xavcis/version.h"

namespace xav::import {
namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

// The positions of the station table, for the stand-in's answers by box
// and by state.
fs::path PositionsFile(const fs::path& directory) {
  const fs::path path = directory / "positions.txt";
  std::ifstream table(test::SourcePath("importer/data/old_identifiers.txt"));
  std::ofstream positions(path);
  std::string line;
  while (std::getline(table, line)) {
    // Skips blank lines and comments; the test for an empty line must come first, before line[0]
    // is looked at.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string icao, old_id, latitude, longitude, region;
    words >> icao >> old_id >> latitude >> longitude >> region;
    positions << icao << " " << latitude << " " << longitude << " " << region << "\n";
  }
  // The stream closes as the function returns, so the file is complete before the caller hands its
  // path to the server.
  return path;
}

class FetchCommand : public testing::Test {
 protected:
  // fs::copy fails if the target exists, so each test needs a directory without an XAV.CNF.
  void SetUp() override { fs::copy(test::SourcePath("samples/skyvane/XAV.CNF"), "XAV.CNF"); }
  // The environment goes in front of the command as shell assignments and holds for that run only.
  // Both strings reach the shell as they are, so a caller must quote paths in them.
  test::ProgramRun Import(const std::string& arguments, const std::string& environment = "") {
    return test::RunProgram(environment + " " + test::ShellQuoted(test::BuiltProgram("importer/xavcis-import")) + " " +
                            arguments);
  }
  // EST5 is five hours behind UTC with no daylight saving time, so the result does not depend on
  // the machine's time zone.
  test::ProgramRun Convert(const std::string& capture) {
    return test::RunProgram("TZ=EST5 " + test::ShellQuoted(test::BuiltProgram("app/xavcis-convert")) + " " + capture);
  }
  std::string Source(const std::string& scenario = "ok") { return " --source " + server_.BaseUrl(scenario); }

  // Must stay declared before server_, whose initializer already uses its path. Members are
  // destroyed in reverse order, so the server also goes before its directory.
  test::ScratchDirectory scratch_;
  test::WeatherServer server_{
      test::WeatherServer::Options{test::WeatherServer::Tls::kNone, PositionsFile(scratch_.path()), 0}};
};

TEST_F(FetchCommand, FetchesTheNamedStationsAndTheirRegionsWinds) {
  // One name is in lower case on purpose; the request checked below must carry KSEA.
  const auto run = Import("--fetch --stations ksea,KSFO,KLAX -o TODAY.LOG" + Source());
  EXPECT_EQ(run.exit_status, 0) << run.err;
  const std::string capture = test::ReadFile("TODAY.LOG");
  // In the order named (SEA's latest is a special observation), then the winds.
  ASSERT_EQ(capture.substr(0, 7), "SEA RS ");
  // The leading line end ties each match to the start of a line.
  EXPECT_LT(capture.find("\r\nSFO SA "), capture.find("\r\nLAX SA "));
  EXPECT_LT(capture.find("\r\nLAX SA "), capture.find("\r\nFT  3000    6000"));

  const auto requests = server_.Requests();
  std::set<std::string> products;
  for (const auto& request : requests) {
    products.insert(request.product);
    EXPECT_EQ(request.Header("user-agent"), "xavcis-import/" + std::string(kVersion));
    if (request.product == "metar") {
      EXPECT_THAT(request.query, AllOf(HasSubstr("ids=KSEA,KSFO,KLAX"), HasSubstr("format=raw"), HasSubstr("hours=3")));
    }
    if (request.product == "windtemp") {
      EXPECT_THAT(request.query, AllOf(HasSubstr("region=sfo"), HasSubstr("level=low"), HasSubstr("fcst=06")));
    }
  }
  // A set ignores repeats: each product must be asked for at least once, and nothing else may be.
  EXPECT_EQ(products, (std::set<std::string>{"metar", "taf", "windtemp"}));

  // And the converter makes station files of it.
  const auto converted = Convert("TODAY.LOG");
  EXPECT_EQ(converted.exit_status, 0) << converted.err;
  EXPECT_THAT(test::ReadFile("SEA-MET.DAT"),
              AllOf(HasSubstr("SURFACE WEATHER OBSERVATIONS\r\nSEA\r\n"), HasSubstr("WINDS ALOFT\r\nSEA\r\n")));

  // --refresh asks for the stations of these files again.
  const std::size_t asked = server_.Requests().size();
  // Names no station: the list comes from the station files the conversion above has just made, so
  // Convert has to run first.
  const auto refreshed = Import("--fetch --refresh -o AGAIN.LOG" + Source());
  EXPECT_EQ(refreshed.exit_status, 0) << refreshed.err;
  const auto requests_again = server_.Requests();
  ASSERT_GT(requests_again.size(), asked);
  bool by_files = false;
  for (std::size_t k = asked; k < requests_again.size(); ++k) {
    // Looks only at requests made since asked was taken. The stations now come in alphabetical
    // order, unlike the KSEA,KSFO,KLAX of the first run.
    by_files = by_files || requests_again[k].query.find("ids=KLAX,KSEA,KSFO") != std::string::npos;
  }
  EXPECT_TRUE(by_files);
}

TEST_F(FetchCommand, FetchesTheStationsNearOneNearestFirstAndThoseOfAState) {
  const auto near = Import("--fetch --near KIKV 30 -o NEAR.LOG" + Source());
  // The stand-in has Des Moines' TAF but no observation of it: left out, named.
  EXPECT_EQ(near.exit_status, 1) << near.err;
  EXPECT_THAT(near.err, HasSubstr("1 forecast of stations without an observation left out"));
  const std::string capture = test::ReadFile("NEAR.LOG");
  // Ankeny first, then Boone and Perry, Iowa, within 30 NM.
  EXPECT_EQ(capture.substr(0, 7), "IKV SA ");
  EXPECT_THAT(capture, AllOf(HasSubstr("\r\nBNW SA "), HasSubstr("\r\nPRO SA "), Not(HasSubstr("EBS SA"))));
  bool by_box = false;
  for (const auto& request : server_.Requests()) by_box = by_box || request.query.find("bbox=") != std::string::npos;
  EXPECT_TRUE(by_box);

  const auto state = Import("--fetch --state ia -o STATE.LOG" + Source());
  // Des Moines lies in Iowa too, so its forecast without an observation makes this run end with 1
  // as well. The state may be given in lower case.
  EXPECT_EQ(state.exit_status, 1) << state.err;
  EXPECT_THAT(test::ReadFile("STATE.LOG"), AllOf(HasSubstr("IKV SA "), HasSubstr("DEH SA "), Not(HasSubstr("SEA SA"))));
}

TEST_F(FetchCommand, SaysEachFailureAndLeavesTheOldCaptureAlone) {
  // Status 4 means the service failed, 3 that it sent nothing to write, 1 that the capture lacks a
  // product, and 0 that all came. The "-then-ok" scenarios fail at first, so they reach 0 only if
  // the importer asks again.
  const struct {
    const char* scenario;
    int status;
    const char* says;
  } cases[] = {
      {"unavailable", 4, "HTTP 503"},
      {"not-found", 4, "HTTP 404"},
      {"html", 4, "an HTML page"},
      {"huge", 4, "too large"},
      {"empty", 3, "no report to write"},
      {"taf-unavailable", 1, "written without what did not come: TAF"},
      {"windtemp-html", 1, "written without what did not come: winds"},
      {"error-then-ok", 0, "observations"},
      {"busy-then-ok", 0, "observations"},
      {"reset-then-ok", 0, "observations"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scenario);
    // Written anew in each round, since a case with status 0 or 1 has replaced it.
    test::WriteFile("TODAY.LOG", "old\r\n");
    const auto run = Import("--fetch --stations KSEA,KSFO -o TODAY.LOG" + Source(c.scenario));
    EXPECT_EQ(run.exit_status, c.status) << run.err;
    EXPECT_THAT(run.err, HasSubstr(c.says));
    // From 3 up nothing may be written and the old bytes must remain; below that the new capture
    // takes their place, even if incomplete.
    if (c.status >= 3) {
      EXPECT_EQ(test::ReadFile("TODAY.LOG"), "old\r\n");
    } else {
      EXPECT_THAT(test::ReadFile("TODAY.LOG"), HasSubstr("SFO SA "));
    }
  }
}

TEST_F(FetchCommand, GivesUpOnASlowOrUnreachableServiceAndATlsItDoesNotTrust) {
  test::WriteFile("TODAY.LOG", "old\r\n");
  // The timeout of one second keeps the test short.
  const auto slow = Import("--fetch --stations KSEA -o TODAY.LOG" + Source("slow"), "XAVCIS_FETCH_TIMEOUT=1");
  EXPECT_EQ(slow.exit_status, 4) << slow.err;
  EXPECT_THAT(slow.err, HasSubstr("timed out"));

  test::KeepLoopbackFromProxies();
  // Relies on nothing listening on port 1.
  const auto refused = Import("--fetch --stations KSEA -o TODAY.LOG --source http://127.0.0.1:1/");
  EXPECT_EQ(refused.exit_status, 4) << refused.err;
  EXPECT_THAT(refused.err, HasSubstr("could not be reached or refused the request"));
  EXPECT_EQ(test::ReadFile("TODAY.LOG"), "old\r\n");

  test::WeatherServer self_signed(test::WeatherServer::Options{test::WeatherServer::Tls::kSelfSigned, {}, 0});
  const auto untrusted = Import("--fetch --stations KSEA -o TODAY.LOG --source " + self_signed.BaseUrl());
  EXPECT_EQ(untrusted.exit_status, 4) << untrusted.err;
  EXPECT_THAT(untrusted.err, HasSubstr("certificate"));

  test::WeatherServer test_ca(test::WeatherServer::Options{test::WeatherServer::Tls::kTestCa, {}, 0});
  // The same kind of connection succeeds once the importer is told which authority to accept.
  const auto trusted = Import("--fetch --stations KSEA -o TODAY.LOG --cacert " +
                              test::ShellQuoted(test_ca.CaFile().string()) + " --source " + test_ca.BaseUrl());
  EXPECT_EQ(trusted.exit_status, 0) << trusted.err;
  // Gives the authority and the service's address by environment variables instead, so the
  // arguments have neither --cacert nor --source.
  const auto by_variable =
      Import("--fetch --stations KSEA -o TODAY.LOG", "SSL_CERT_FILE=" + test::ShellQuoted(test_ca.CaFile().string()) +
                                                         " XAVCIS_WEATHER_URL=" + test_ca.BaseUrl());
  EXPECT_EQ(by_variable.exit_status, 0) << by_variable.err;
  EXPECT_THAT(test::ReadFile("TODAY.LOG"), HasSubstr("SEA RS "));
}

TEST_F(FetchCommand, SavesWhatCameToBeReadAgainAlsoAfterAFailure) {
  const auto run = Import("--fetch --stations KSEA,KSFO -o TODAY.LOG --save SAVED.TXT" + Source());
  ASSERT_EQ(run.exit_status, 0) << run.err;
  // The saved answers are read as an ordinary file, without --fetch, and must give the same
  // capture byte for byte.
  const auto again = Import("SAVED.TXT -o AGAIN.LOG");
  EXPECT_EQ(again.exit_status, 0) << again.err;
  EXPECT_EQ(test::ReadFile("AGAIN.LOG"), test::ReadFile("TODAY.LOG"));

  const auto failed = Import("--fetch --stations KSEA -o FAILED.LOG --save FAILED.TXT" + Source("html"));
  EXPECT_EQ(failed.exit_status, 4);
  // The answer is saved even when it is the reason for the failure, while no capture is created.
  EXPECT_THAT(test::ReadFile("FAILED.TXT"), HasSubstr("<html>"));
  EXPECT_FALSE(fs::exists("FAILED.LOG"));
}

TEST_F(FetchCommand, SelectsAmongTheReportsOfFilesAsItWouldFetch) {
  const std::string reports =
      test::ShellQuoted(test::SourcePath("tests/importer/fixtures/awc-metars-2018-01-09.txt").string());
  const auto near = Import("--near KIKV 30 " + reports + " -o NEAR.LOG");
  EXPECT_EQ(near.exit_status, 0) << near.err;
  EXPECT_EQ(test::ReadFile("NEAR.LOG").substr(0, 7), "IKV SA ");
  EXPECT_THAT(test::ReadFile("NEAR.LOG"), Not(HasSubstr("SEA SA")));

  // The capture follows the order of the list, so PRO comes first. KXYZ without a report only
  // earns a message; the status stays 0.
  const auto named = Import("--stations KPRO,KXYZ,KIKV " + reports + " -o NAMED.LOG");
  EXPECT_EQ(named.exit_status, 0) << named.err;
  EXPECT_THAT(named.err, HasSubstr("1 station selected sent no report (KXYZ)"));
  EXPECT_EQ(test::ReadFile("NAMED.LOG").substr(0, 7), "PRO SA ");

  const auto none = Import("--state ON " + reports + " -o NONE.LOG");
  // A selection that matches nothing ends with 3, like an empty answer from the service.
  EXPECT_EQ(none.exit_status, 3);
  EXPECT_THAT(none.err, HasSubstr("no report to write of the stations of ON"));
}

TEST_F(FetchCommand, RefusesWhatCannotBeFetched) {
  const struct {
    const char* arguments;
    const char* says;
  } cases[] = {
      {"--fetch -o TODAY.LOG", "--fetch needs the stations"},
      {"--fetch --stations KSEA reports.txt", "--fetch reads no file"},
      {"--stations KSEA --state IA", "one of --stations, --near, --state and --refresh at a time"},
      {"--fetch --stations K5", "not a list of four-letter identifiers"},
      {"--fetch --near KQQQ 50", "KQQQ is not in the table of stations"},
      {"--fetch --near KDSM -5", "not a distance in nautical miles"},
      {"--fetch --state IOWA", "not a state or province"},
      {"--fetch --refresh", "no station file"},
      {"--fetch --stations KSEA --source ftp://127.0.0.1/", "http"},
      {"--fetch --stations KSEA --cacert missing.pem", "missing.pem"},
      {"--save X.TXT reports.txt", "go with --fetch"},
  };
  for (const auto& c : cases) {
    const auto run = Import(c.arguments);
    EXPECT_EQ(run.exit_status, 2) << c.arguments << "\n" << run.err;
    EXPECT_THAT(run.err, HasSubstr(c.says)) << c.arguments;
  }
}

}  // namespace
}  // namespace xav::import
