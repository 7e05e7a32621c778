// Runs the calculator tests under the process locale chosen by the
// environment, as a desktop program would after its toolkit has called
// setlocale(LC_ALL, ""). With SUMORA_REQUIRE_LOCALE set, a locale that cannot
// be had skips the run (exit code 77) instead of silently testing "C".
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  const char* active = std::setlocale(LC_ALL, "");
  if (const char* wanted = std::getenv("SUMORA_REQUIRE_LOCALE")) {
    if (active == nullptr || std::strcmp(active, wanted) != 0) {
      std::printf("SKIPPED: locale %s is not available on this machine\n", wanted);
      return 77;
    }
    std::printf("Running under locale %s (decimal point '%s')\n", active, std::localeconv()->decimal_point);
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
