// The system clock in the zone that TZ names: the offset from UTC it tells
// with each reading, daylight saving time included.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace xav {
namespace {

// TZ set for the life of the object, and the one before put back.
class ZoneOfTz {
 public:
  explicit ZoneOfTz(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneOfTz() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

TEST(SystemClock, TellsTheOffsetFromUtcOfTheZoneThatTzNames) {
  // POSIX zone strings, which need no time zone database.
  struct Case {
    const char* zone;
    long offset;
  } cases[] = {{"UTC0", 0}, {"EST5", -5 * 3600}, {"CET-1", 3600}, {"IST-5:30", 5 * 3600 + 1800}};
  for (const Case& c : cases) {
    const ZoneOfTz zone(c.zone);
    EXPECT_EQ(SystemClock().Now().utc_offset_seconds, c.offset) << c.zone;
  }
  // A zone with daylight saving time all year: its summer offset.
  const ZoneOfTz summer("EST5EDT,J1/0,J365/25");
  EXPECT_EQ(SystemClock().Now().utc_offset_seconds, -4 * 3600);
}

}  // namespace
}  // namespace xav
