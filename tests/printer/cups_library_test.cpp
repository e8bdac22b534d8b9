// libcups loaded on demand: found by its name, resolved once, and nothing
// (with the reason) where the library or one of its functions is missing.
#include "platform/printer/cups_library.h"

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/printer/cups_scheduler.h"
#include "tests/support/scratch_directory.h"

namespace xav {
namespace {

using test::ScratchDirectory;
using ::testing::HasSubstr;

TEST(LoadCupsLibrary, ResolvesTheLibraryOnceAndItsFunctionsWork) {
  const CupsFunctions* cups = LoadCupsLibrary(kCupsLibraryName);
  ASSERT_NE(cups, nullptr);
  EXPECT_EQ(LoadCupsLibrary(kCupsLibraryName), cups);
  // A function that needs no scheduler, called through its slot.
  cups_option_t option{const_cast<char*>("copies"), const_cast<char*>("2")};
  EXPECT_STREQ(cups->cupsGetOption("copies", 1, &option), "2");
}

TEST(LoadCupsLibrary, NothingWhenTheLibraryOrAFunctionIsMissing) {
  struct Case {
    const char* name;
    const char* why;
  } cases[] = {
      {"libxavcis-no-such-library.so.2", "libxavcis-no-such-library.so.2"},
      {"libc.so.6", "libc.so.6 has no cupsServer"},  // loads, but is not libcups
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(LoadCupsLibrary(c.name, &why), nullptr) << c.name;
    EXPECT_THAT(why, HasSubstr(c.why));
  }
}

TEST(LoadCupsLibrary, ALibraryThatAppearsLaterIsFoundAtTheNextTry) {
  ScratchDirectory dir;
  const std::string installed = (dir.path() / "libcups-later.so.2").string();
  EXPECT_EQ(LoadCupsLibrary(installed), nullptr);

  Dl_info real{};
  ASSERT_NE(dladdr(reinterpret_cast<void*>(LoadCupsLibrary(kCupsLibraryName)->cupsServer), &real), 0);
  std::filesystem::create_symlink(real.dli_fname, installed);
  EXPECT_NE(LoadCupsLibrary(installed), nullptr);
}

}  // namespace
}  // namespace xav
