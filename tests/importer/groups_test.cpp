// The one parser of today's groups: what each word of a report is, and how
// many words a group takes.
#include "importer/groups.h"

#include <gtest/gtest.h>

#include <sstream>

namespace xav::import {
namespace {

// A group as a short text, so that the table below reads as what it means.
struct Describe {
  // std::visit in Described picks one of these overloads by the group's type, so a new alternative
  // in Group needs an overload here before the file compiles. Whatever is neither METAR nor SPECI
  // prints as TAF.
  std::string operator()(const KindWord& g) const {
    return g.kind == KindWord::Kind::kMetar   ? "kind METAR"
           : g.kind == KindWord::Kind::kSpeci ? "kind SPECI"
                                              : "kind TAF";
  }
  std::string operator()(const ReportModifier& g) const {
    // Indexed by the enumerator's integer value, so the names must stand in the order in which
    // ReportModifier::Kind declares them. A modifier added there needs its name here, or the index
    // runs past the array.
    constexpr const char* kNames[] = {"AMD", "COR", "AUTO", "NIL", "CNL"};
    return std::string("modifier ") + kNames[static_cast<int>(g.kind)];
  }
  std::string operator()(const StationGroup& g) const {
    // The parser still returns a station group for a word of the wrong length, only with valid
    // unset: TOP gives "station TOP (slip)".
    return "station " + std::string(g.icao) + (g.valid ? "" : " (slip)");
  }
  std::string operator()(const TimeGroup& g) const {
    // Numbers are printed without padding, so a time of 18:05 would read "18:5" in the table.
    return "time " + std::to_string(g.day) + " " + std::to_string(g.hour) + ":" + std::to_string(g.minute);
  }
  std::string operator()(const ValidPeriod& g) const {
    // Day and hour of the start, then day and hour of the end: 3118/0118 reads "31 18 to 1 18",
    // across the end of a month.
    return "valid " + std::to_string(g.day) + " " + std::to_string(g.start_hour) + " to " + std::to_string(g.end_day) +
           " " + std::to_string(g.end_hour);
  }
  std::string operator()(const WindGroup& g) const {
    // Looked up by the enumerator's value, as with the modifiers, so the order here follows
    // WindGroup::Kind.
    constexpr const char* kKinds[] = {"calm", "variable", "from", "missing"};
    std::string text = std::string("wind ") + kKinds[static_cast<int>(g.kind)];
    // Degrees mean something only for a wind from a direction; a variable wind prints its speed
    // alone, as in "wind variable 3".
    if (g.kind == WindGroup::Kind::kDirection) text += " " + std::to_string(g.degrees);
    if (g.kind != WindGroup::Kind::kMissing && g.kind != WindGroup::Kind::kCalm) {
      // The speed is in knots whatever unit the report used: 27005MPS is 5 x 1.944 = 9.7, printed
      // as 10, and 27036KMH is 36 / 1.852 = 19.4, printed as 19.
      text += " " + std::to_string(g.speed_knots);
    }
    // The gust is optional and is left off when the report gives none, so "22010KT" and
    // "22010G25KT" differ only in the trailing G25.
    if (g.gust_knots) text += " G" + std::to_string(*g.gust_knots);
    return text;
  }
  std::string operator()(const VisibilityGroup& g) const {
    // Returns before the miles are looked at, so a missing visibility can't pass for a visibility
    // of 0.
    if (g.missing) return "visibility missing";
    std::ostringstream text;
    // Four significant digits, not four decimals, and no trailing zeros: 4000 metres / 1609.344 =
    // 2.48548 prints as 2.485, 0800 as 0.4971 and 10 miles as 10. The table's 6.214 for 9999 is
    // the figure for 10,000 metres; 9,999 would print as 6.213.
    text.precision(4);
    text << "visibility " << (g.less_than ? "<" : g.more_than ? ">" : "") << g.statute_miles;
    return text.str();
  }
  std::string operator()(const Cavok&) const { return "CAVOK"; }
  std::string operator()(const WeatherGroup& g) const {
    // The parts are put back together in one fixed order with nothing between them, so -SHRASN
    // comes out as it went in. The table thus shows that no part is lost, but not where the parser
    // divided the word.
    std::string text = "weather " + g.intensity + (g.vicinity ? "VC" : "") + (g.recent ? "RE" : "") + g.descriptor;
    for (const auto& p : g.phenomena) text += p;
    return text;
  }
  std::string operator()(const SkyGroup& g) const {
    // SKC and NCD give the same text, as the word that said so isn't printed.
    if (g.kind == SkyGroup::Kind::kClear) return "sky clear";
    // A vertical visibility has no cover to print. A layer with an empty cover gets a question
    // mark, so ///030 reads "sky ? 30".
    std::string text = g.kind == SkyGroup::Kind::kVertical ? "sky VV" : "sky " + (g.cover.empty() ? "?" : g.cover);
    // The height stays in hundreds of feet as reported, and an unset one prints as a question
    // mark: OVC/// reads "sky OVC ?".
    return text + " " + (g.hundreds ? std::to_string(*g.hundreds) : "?");
  }
  std::string operator()(const TemperatureGroup& g) const {
    // An optional keeps an unreported value apart from 0 degrees: M05/ prints "-5/?", not "-5/0".
    const auto part = [](const std::optional<int>& v) { return v ? std::to_string(*v) : "?"; };
    return "temperatures " + part(g.temperature) + "/" + part(g.dew_point);
  }
  std::string operator()(const AltimeterGroup& g) const {
    // The value is the number as reported, without a decimal point; only the letter in front tells
    // inches from hectopascals.
    return std::string("altimeter ") + (g.unit == AltimeterGroup::Unit::kHectopascals ? "Q" : "A") +
           std::to_string(g.value);
  }
  std::string operator()(const ChangeGroup& g) const { return "change " + g.text; }
  std::string operator()(const RemarksStart&) const { return "remarks"; }
  // The three digits are printed as a plain code and not turned into a pressure.
  std::string operator()(const SeaLevelPressureRemark& g) const { return "SLP " + std::to_string(g.code); }
  std::string operator()(const OtherGroup& g) const { return "other " + std::string(g.text); }
};

// One row of the table: the text handed in, the part of the report it stands in, the description
// expected, and how many words the group must use up. Only rows that span several words, such as
// "1 1/2SM", need to give taken.
struct GroupCase {
  const char* words;
  ReportPart part;
  const char* group;
  std::size_t taken = 1;
};

// Splits the text, parses the group at its beginning and returns its description. The word count
// goes out through taken, because the description doesn't show it.
std::string Described(const GroupCase& c, std::size_t& taken) {
  const auto words = SplitWords(c.words);
  const Group group = ParseGroup(words, c.part);
  taken = group.words;
  return std::visit(Describe{}, group.value);
}

TEST(GroupParserTest, ReadsEachKindOfGroup) {
  // Short names keep each row on one line. The part is an argument of ParseGroup, so the same word
  // can be tried in two parts, as SLP124 is in remarks and body.
  constexpr auto H = ReportPart::kHeading;
  constexpr auto B = ReportPart::kBody;
  constexpr auto R = ReportPart::kRemarks;
  const GroupCase cases[] = {
      {"METAR", H, "kind METAR"},
      {"SPECI", H, "kind SPECI"},
      {"TAF", H, "kind TAF"},
      {"AMD", H, "modifier AMD"},
      {"COR", B, "modifier COR"},
      {"AUTO", B, "modifier AUTO"},
      {"NIL", H, "modifier NIL"},
      {"CNL", B, "modifier CNL"},
      {"KDSM", H, "station KDSM"},
      {"CYYZ", H, "station CYYZ"},
      {"K1A5", H, "station K1A5"},
      // Three or five characters where the station stands is a slip, not a station.
      {"TOP", H, "station TOP (slip)"},
      {"TEMPO", H, "other TEMPO"},
      {"kdsm", H, "other kdsm"},
      {"311754Z", H, "time 31 17:54"},
      {"3118/0118", H, "valid 31 18 to 1 18"},
      {"061918", H, "valid 6 19 to 6 18"},
      // Wind: knots, metres per second and km/h, gusts, VRB, calm, missing, P99.
      {"22010KT", B, "wind from 220 10"},
      {"22010G25KT", B, "wind from 220 10 G25"},
      {"VRB03KT", B, "wind variable 3"},
      {"00000KT", B, "wind calm"},
      {"/////KT", B, "wind missing"},
      {"27005MPS", B, "wind from 270 10"},
      {"27036KMH", B, "wind from 270 19"},
      {"350P99KT", B, "wind from 350 99"},
      {"351115G130KT", B, "wind from 351 115 G130"},
      {"37010KT", B, "other 37010KT"},
      // Visibility: statute miles (two words for 1 1/2SM), metres, bounds.
      {"10SM", B, "visibility 10"},
      {"1 1/2SM", B, "visibility 1.5", 2},
      {"3/4SM", B, "visibility 0.75"},
      {"M1/4SM", B, "visibility <0.25"},
      {"P6SM", B, "visibility >6"},
      {"////SM", B, "visibility missing"},
      {"9999", B, "visibility >6.214"},
      {"4000", B, "visibility 2.485"},
      {"0800NDV", B, "visibility 0.4971"},
      {"////", B, "visibility missing"},
      {"CAVOK", B, "CAVOK"},
      // Weather: intensity, vicinity, recent, descriptors, several phenomena.
      {"-RA", B, "weather -RA"},
      {"+TSRA", B, "weather +TSRA"},
      {"VCSH", B, "weather VCSH"},
      {"RERA", B, "weather RERA"},
      {"FZFG", B, "weather FZFG"},
      {"-SHRASN", B, "weather -SHRASN"},
      {"TS", B, "weather TS"},
      {"NSW", B, "other NSW"},
      {"RAX", B, "other RAX"},
      // Sky: layers, unknown heights and covers, vertical visibility, clear.
      {"FEW030", B, "sky FEW 30"},
      {"BKN250CB", B, "sky BKN 250"},
      {"OVC///", B, "sky OVC ?"},
      {"///030", B, "sky ? 30"},
      {"VV002", B, "sky VV 2"},
      {"VV///", B, "sky VV ?"},
      {"SKC", B, "sky clear"},
      {"NCD", B, "sky clear"},
      {"//////", B, "other //////"},
      // Temperatures, the altimeter, change groups, remarks.
      {"03/M03", B, "temperatures 3/-3"},
      {"M05/", B, "temperatures -5/?"},
      {"17///", B, "temperatures 17/?"},
      {"A2992", B, "altimeter A2992"},
      {"Q1013", B, "altimeter Q1013"},
      {"FM010200", B, "change FM010200"},
      {"FM0400", B, "change FM0400"},
      {"BECMG 0104/0106", B, "change BECMG 0104/0106", 2},
      {"TEMPO 1904", B, "change TEMPO 1904", 2},
      {"PROB30 TEMPO 1220/1224", B, "change PROB30 TEMPO 1220/1224", 3},
      {"NOSIG", B, "change NOSIG"},
      {"RMK", B, "remarks"},
      {"SLP124", R, "SLP 124"},
      {"T00281033", R, "other T00281033"},
      // The same word by its part: SLP124 in the body is nothing.
      {"SLP124", B, "other SLP124"},
      {"R28L/2400FT", B, "other R28L/2400FT"},
      {"250V330", B, "other 250V330"},
  };
  for (const auto& c : cases) {
    std::size_t taken = 0;
    // Described sets taken while this check is evaluated, so the count must be checked after it.
    // The words are added to the message because a failure would otherwise not tell which row it
    // came from.
    EXPECT_EQ(Described(c, taken), c.group) << c.words;
    EXPECT_EQ(taken, c.taken) << c.words;
  }
}

TEST(GroupParserTest, SplitsWordsAtSpacesAndTabs) {
  // Leading, trailing and doubled separators must not yield empty words, since a caller that
  // counts words would count those too.
  EXPECT_EQ(SplitWords("  KDSM\t311754Z  28004KT "), (std::vector<std::string_view>{"KDSM", "311754Z", "28004KT"}));
  EXPECT_TRUE(SplitWords("   ").empty());
}

}  // namespace
}  // namespace xav::import
