#include "generators/password_generator.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "generators/random_choice.h"

namespace zandrel {

namespace {

constexpr std::string_view kUppercase = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kUppercaseUnambiguous = "ABCDEFGHJKLMNPQRSTUVWXYZ";
constexpr std::string_view kLowercase = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kLowercaseUnambiguous = "abcdefghijkmnopqrstuvwxyz";
constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kDigitsUnambiguous = "23456789";
constexpr std::string_view kSpecial = "!@#$%^&*";

constexpr int kMinimumLength = 5;
// Settings can be edited by hand; this ceiling keeps an absurd length or minimum from exhausting
// memory. It is far above anything the generator screen offers.
constexpr int kLengthCeiling = 4096;

enum class Slot { Lowercase, Uppercase, Digit, Special, Any };

struct CharacterSets {
  std::string_view uppercase;
  std::string_view lowercase;
  std::string_view digits;
  std::string_view special = kSpecial;
  std::string any;
};

CharacterSets characterSets(const PasswordOptions& options) {
  CharacterSets sets;
  sets.uppercase = options.avoidAmbiguous ? kUppercaseUnambiguous : kUppercase;
  sets.lowercase = options.avoidAmbiguous ? kLowercaseUnambiguous : kLowercase;
  sets.digits = options.avoidAmbiguous ? kDigitsUnambiguous : kDigits;
  if (options.uppercase) sets.any += sets.uppercase;
  if (options.lowercase) sets.any += sets.lowercase;
  if (options.numbers) sets.any += sets.digits;
  if (options.special) sets.any += sets.special;
  return sets;
}

int clampCount(int value) { return std::clamp(value, 0, kLengthCeiling); }

std::vector<Slot> shuffledSlots(const PasswordOptions& options) {
  const int digits = options.numbers ? clampCount(options.minNumbers) : 0;
  const int specials = options.special ? clampCount(options.minSpecial) : 0;
  const int length = std::max({clampCount(options.length), kMinimumLength,
                               digits + specials + int{options.uppercase} + int{options.lowercase}});

  std::vector<Slot> slots;
  slots.reserve(static_cast<std::size_t>(length));
  if (options.lowercase) slots.push_back(Slot::Lowercase);
  if (options.uppercase) slots.push_back(Slot::Uppercase);
  slots.insert(slots.end(), static_cast<std::size_t>(digits), Slot::Digit);
  slots.insert(slots.end(), static_cast<std::size_t>(specials), Slot::Special);
  slots.resize(static_cast<std::size_t>(length), Slot::Any);

  for (std::size_t i = slots.size() - 1; i >= 1; --i) std::swap(slots[i], slots[randomIndex(i + 1)]);
  return slots;
}

std::string_view setFor(Slot slot, const CharacterSets& sets) {
  switch (slot) {
    case Slot::Lowercase:
      return sets.lowercase;
    case Slot::Uppercase:
      return sets.uppercase;
    case Slot::Digit:
      return sets.digits;
    case Slot::Special:
      return sets.special;
    case Slot::Any:
      break;
  }
  return sets.any;
}

}  // namespace

SecureString generatePassword(const PasswordOptions& options) {
  PasswordOptions effective = options;
  if (!effective.uppercase && !effective.lowercase && !effective.numbers && !effective.special) {
    effective.lowercase = true;
  }
  const CharacterSets sets = characterSets(effective);
  SecureString password;
  for (Slot slot : shuffledSlots(effective)) password.push_back(randomCharOf(setFor(slot, sets)));
  return password;
}

}  // namespace zandrel
