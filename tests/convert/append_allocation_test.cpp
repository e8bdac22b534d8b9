// A conversion appends thousands of lines to 1_XAV.DAT, each opened,
// written and closed on its own. Once its buffers have grown to the
// longest line, an append asks nothing of the heap. The program's own
// operator new counts what is asked of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "convert/report_file.h"
#include "tests/convert/conversion_fixture.h"

namespace {
long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace xav {
namespace {

TEST(AppendReportLine, AsksNothingOfTheHeapOnceItsBuffersHaveGrown) {
  test::ConversionFixture fixture;
  ReportWriter& report = fixture.context().report;
  report.WriteReportHeader();
  const std::string longest(120, 'x');
  for (int i = 0; i < 100; ++i) report.AppendReportLine(longest);  // Text1 is cut back meanwhile

  const long before = allocations;
  for (int i = 0; i < 1000; ++i) {
    report.AppendReportLine("25000 FT SCATTERED");
    report.AppendReportLine("SURFACE WEATHER OBSERVATIONS\r\n");  // with the empty line after it
    report.AppendReportLine("");
    report.AppendReportLine(longest);
  }
  const long asked = allocations - before;

  EXPECT_EQ(asked, 0);
  // The header, then each text with its CR LF.
  EXPECT_EQ(test::ReadFile("1_XAV.DAT").size(), 326u + 100 * 122 + 1000 * (20 + 32 + 2 + 122));
}

}  // namespace
}  // namespace xav
