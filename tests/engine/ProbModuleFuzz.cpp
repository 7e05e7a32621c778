// libFuzzer target: arbitrary doubles into every probability function.
// Raw doubles (NaN and infinities included) must return without crashing or
// hanging; inputs mapped into the calculator's ranges must give a finite
// probability of at most 0.9999. Rounding may leave a tail that is truly
// below 1e-15 slightly negative (tprob at 31.2 with 7136 df gives -1.3e-15,
// the sum of thousands of terms passing 1 by a few ulps), so the lower bound
// allows -1e-13 and still catches any real fault.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/ProbModule.h"

namespace {

double takeDouble(const std::uint8_t*& data, std::size_t& size) {
  double value = 0.0;
  const std::size_t n = size < sizeof value ? size : sizeof value;
  std::memcpy(&value, data, n);
  data += n;
  size -= n;
  return value;
}

// A fraction in [0, 1) from the raw bits.
double unit(double raw) {
  std::uint64_t bits;
  std::memcpy(&bits, &raw, sizeof bits);
  return static_cast<double>(bits >> 11) * 0x1p-53;
}

double wholeDf(double raw) { return std::floor(1.0 + unit(raw) * 9999.0); }

constexpr double kLowest = -1e-13;

void checkInDomain(double p) {
  if (!(std::isfinite(p) && p >= kLowest && p <= 0.9999)) std::abort();
}

void checkAnywhere(double p) {
  if (!(std::isnan(p) || (p >= kLowest && p <= 0.9999))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool mapped = (data[0] & 1) != 0;
  ++data;
  --size;
  const double a = takeDouble(data, size);
  const double b = takeDouble(data, size);
  const double c = takeDouble(data, size);

  if (!mapped) {
    checkAnywhere(ProbModule::zprob(a));
    checkAnywhere(ProbModule::tprob(a, b));
    checkAnywhere(ProbModule::x2prob(a, b));
    checkAnywhere(ProbModule::fprob(a, b, c));
    return 0;
  }
  const double u = unit(a);
  checkInDomain(ProbModule::zprob(-9.0 + 18.0 * u));
  checkInDomain(ProbModule::tprob(999.0 * u, wholeDf(b)));
  checkInDomain(ProbModule::x2prob(9999.0 * u, wholeDf(b)));
  checkInDomain(ProbModule::fprob(1.0 + 9998.0 * u, wholeDf(b), wholeDf(c)));
  return 0;
}
