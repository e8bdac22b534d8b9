#pragma once
// The weather letters of an old observation, which follow its visibility
// without a space ("7H": seven miles in haze), and the words they are shown
// as.
#include <array>
#include <string_view>

namespace xav::oldform {

struct WeatherLetter {
  char letter;
  std::string_view word;
};

inline constexpr std::array kWeatherLetters{
    WeatherLetter{'A', "HAIL"}, WeatherLetter{'D', "DUST"},          WeatherLetter{'F', "FOG"},
    WeatherLetter{'H', "HAZE"}, WeatherLetter{'R', "RAIN"},          WeatherLetter{'L', "DRIZZLE"},
    WeatherLetter{'S', "SNOW"}, WeatherLetter{'T', "THUNDERSTORMS"},
};

inline constexpr char kHail = 'A';
inline constexpr char kDust = 'D';
inline constexpr char kFog = 'F';
inline constexpr char kHaze = 'H';
inline constexpr char kRain = 'R';
inline constexpr char kDrizzle = 'L';
inline constexpr char kSnow = 'S';
inline constexpr char kThunderstorms = 'T';

}  // namespace xav::oldform
