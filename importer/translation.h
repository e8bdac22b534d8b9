#pragma once
// Each kind of group in the old form, all in one place. The old form is
// written to be read by the converter's decoders, so each text is chosen
// for what the decoder shows of it: where the genuine look of an old group
// and its decoding differ, the decoding wins (IMPORT.md lists each case).
#include <optional>
#include <string>
#include <vector>

#include "importer/groups.h"
#include "importer/import_error.h"

namespace xav::import {

// The one weather letter the observation decoder can show, by the first
// of these the report has at the station: thunderstorm T, hail A, snow S,
// rain R, drizzle L, fog or mist F, haze or smoke H, dust and sand D; none
// ('\0') for everything else.
char WeatherLetter(const std::vector<WeatherGroup>& weather);

// The old letters of all of a report's weather, intensity after the first
// precipitation letters (-RA BR is R-F, +TSRA TRW+): what the old form
// wrote, kept in the line for the reader though the decoder takes only the
// one letter.
std::string OldWeatherLetters(const std::vector<WeatherGroup>& weather);

// Whether a group of weather at the station is freezing (FZRA, FZDZ, FZFG).
bool HasFreezingWeather(const std::vector<WeatherGroup>& weather);

// The last word of an observation's head: the visibility in whole miles
// (rounded down, at least 1), 10 for ten miles or more, 9 when a weather
// letter follows it; M when missing, the letter after it.
std::string VisibilityWord(const std::optional<VisibilityGroup>& visibility, char weather_letter);

// Each layer as its height in hundreds of feet and a cover word (FEW and
// SCT are SCT), the first BKN or OVC layer with the ceiling designator
// before its height (M in an observation, C in a forecast), a vertical
// visibility as an overcast layer at its height after M, a clear sky CLR.
// Layers of unknown height or cover are left out.
std::vector<std::string> SkyWords(const std::vector<SkyGroup>& sky, char ceiling_designator);

// ddss[Gss]: direction in tens of degrees (nearest ten, halves up, 36 for
// north), speed and gust in two digits (99 at most); calm 3600, a variable
// wind 00 with its speed, missing M.
std::string WindField(const std::optional<WindGroup>& wind);

// The smallest whole degrees Fahrenheit that the decoder shows as this
// whole degree Celsius: 23 is 74, -5 is 23, -20 is -4. Two digits at least
// (05), a minus below zero; M when missing.
std::string TemperatureField(const std::optional<int>& celsius);

// The altimeter setting in hundredths of an inch: A2992, or Q1013
// converted.
int AltimeterHundredths(const AltimeterGroup& altimeter);

// The three digits of the pressure field that the decoder reads back as
// this altimeter setting, the nearest to its exact value in millibars;
// nothing when the decoder cannot show it (28.20 to 31.15 inches only).
std::optional<int> PressureCodeOfAltimeter(int hundredths);

// What the decoder shows as the altimeter setting of a pressure field's
// three digits, as "29.92".
std::string AltimeterShownForCode(int code);

// The change word of a later forecast period: hhZ for FM and BECMG, OCNL
// for TEMPO, CHC for PROB; nothing for NOSIG.
std::optional<std::string> ChangeWord(const ChangeGroup& change);

// Two digits with a leading zero.
std::string TwoDigits(int value);

}  // namespace xav::import
