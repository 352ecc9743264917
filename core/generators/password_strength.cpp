#include "generators/password_strength.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "generators/unicode_text.h"

namespace zandrel {

namespace {

constexpr std::array<std::string_view, 13> kCommonSequences = {
    "0123", "1234", "2345", "3456", "4567", "5678", "6789", "abcd", "qwer", "asdf", "password", "letmein", "admin"};

constexpr double kRepeatPenalty = 10;
constexpr double kSequencePenalty = 20;
constexpr double kUserInputPenalty = 15;
constexpr std::size_t kMinimumInputPart = 3;

bool isAsciiLowerOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

struct Composition {
  bool lower = false;
  bool upper = false;
  bool digit = false;
  bool other = false;
  std::size_t utf16Length = 0;
  std::size_t distinct = 0;
  bool tripleRepeat = false;
};

Composition composition(std::string_view password) {
  Composition result;
  std::vector<char32_t, WipingAllocator<char32_t>> codePoints;
  char32_t previous = 0;
  int run = 0;
  forEachCodePoint(password, [&](char32_t c) {
    if (c >= 'a' && c <= 'z') {
      result.lower = true;
    } else if (c >= 'A' && c <= 'Z') {
      result.upper = true;
    } else if (c >= '0' && c <= '9') {
      result.digit = true;
    } else {
      result.other = true;
    }
    result.utf16Length += c >= 0x10000 ? 2 : 1;
    codePoints.push_back(c);
    run = (run > 0 && c == previous) ? run + 1 : 1;
    if (run >= 3) result.tripleRepeat = true;
    previous = c;
  });
  std::sort(codePoints.begin(), codePoints.end());
  result.distinct = static_cast<std::size_t>(std::unique(codePoints.begin(), codePoints.end()) - codePoints.begin());
  return result;
}

double entropyBits(const Composition& c) {
  const int pool = (c.lower ? 26 : 0) + (c.upper ? 26 : 0) + (c.digit ? 10 : 0) + (c.other ? 33 : 0);
  const auto length = static_cast<double>(c.utf16Length);
  const double bits = length * std::log2(std::max(pool, 1));
  return bits * std::min(1.0, static_cast<double>(c.distinct) / std::max(4.0, 0.6 * length));
}

// Each input is cut into runs of a-z and 0-9 after lower-casing; every run of 3 or more that
// appears in the password costs once per occurrence in the inputs.
double userInputPenalty(std::string_view lowerPassword, const std::vector<std::string>& userInputs) {
  double penalty = 0;
  for (const std::string& input : userInputs) {
    const SecureString lowerInput = toLowerCase(input);
    std::size_t begin = 0;
    while (begin < lowerInput.size()) {
      while (begin < lowerInput.size() && !isAsciiLowerOrDigit(lowerInput[begin])) ++begin;
      std::size_t end = begin;
      while (end < lowerInput.size() && isAsciiLowerOrDigit(lowerInput[end])) ++end;
      const std::string_view part(lowerInput.data() + begin, end - begin);
      if (part.size() >= kMinimumInputPart && lowerPassword.find(part) != std::string_view::npos) {
        penalty += kUserInputPenalty;
      }
      begin = end;
    }
  }
  return penalty;
}

int scoreFor(double bits) {
  if (bits < 28) return 0;
  if (bits < 40) return 1;
  if (bits < 60) return 2;
  if (bits < 80) return 3;
  return 4;
}

std::string labelFor(int score) {
  constexpr std::array<const char*, 5> kLabels = {"Very weak", "Weak", "Weak", "Good", "Strong"};
  return kLabels[static_cast<std::size_t>(score)];
}

}  // namespace

PasswordStrength passwordStrength(std::string_view password, const std::vector<std::string>& userInputs) {
  if (password.empty()) return {};

  const Composition parts = composition(password);
  double bits = entropyBits(parts);
  if (parts.tripleRepeat) bits -= kRepeatPenalty;

  const SecureString lower = toLowerCase(password);
  const std::string_view lowerView(lower);
  if (std::any_of(kCommonSequences.begin(), kCommonSequences.end(),
                  [&](std::string_view sequence) { return lowerView.find(sequence) != std::string_view::npos; })) {
    bits -= kSequencePenalty;
  }
  bits -= userInputPenalty(lowerView, userInputs);

  const int score = scoreFor(bits);
  return {score, labelFor(score), std::max(bits, 0.0)};
}

}  // namespace zandrel
