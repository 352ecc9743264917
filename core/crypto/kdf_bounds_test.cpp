/*
 * Runs kdfOutOfBounds over a table of settings on and just past the limits, and compares whole
 * messages rather than the mere fact of a refusal. A second test checks the full texts thrown for
 * server and for stored settings. Changing a limit or a word of a message means changing the
 * expected strings here.
 */
#include "crypto/kdf_bounds.h"

#include <gtest/gtest.h>

#include "testsupport/error_text.h"

namespace zandrel {
namespace {

TEST(KdfBounds, AcceptsTheEdgesAndNamesTheSettingOutside) {
  struct Case {
    KdfConfig kdf;
    const char* problem;  // nullptr: within bounds
  };
  // The settings read as function, iterations, memory in MiB and lanes. Iterations are judged
  // first, then memory, then lanes, so a row meant to show a later problem needs valid values
  // before it.
  const Case cases[] = {
      {{0, 100'000, std::nullopt, std::nullopt}, nullptr},
      {{0, 2'000'000, std::nullopt, std::nullopt}, nullptr},
      {{0, 99'999, std::nullopt, std::nullopt},
       "the number of PBKDF2 iterations is 99,999, but must be between 100,000 and 2,000,000"},
      {{0, 2'000'001, std::nullopt, std::nullopt},
       "the number of PBKDF2 iterations is 2,000,001, but must be between 100,000 and 2,000,000"},
      // A function the client does not know derives with PBKDF2, so PBKDF2's bounds hold.
      {{2, 1, std::nullopt, std::nullopt},
       "the number of PBKDF2 iterations is 1, but must be between 100,000 and 2,000,000"},
      {{1, 2, 16, 1}, nullptr},
      {{1, 10, 1024, 16}, nullptr},
      {{1, 3, std::nullopt, std::nullopt}, nullptr},  // 64 MiB and 4 lanes
      {{1, 1, 64, 4}, "the number of Argon2id iterations is 1, but must be between 2 and 10"},
      {{1, 11, 64, 4}, "the number of Argon2id iterations is 11, but must be between 2 and 10"},
      {{1, 3, 15, 4}, "the Argon2id memory is 15 MiB, but must be between 16 and 1,024 MiB"},
      {{1, 3, 1025, 4}, "the Argon2id memory is 1,025 MiB, but must be between 16 and 1,024 MiB"},
      {{1, 3, -64, 4}, "the Argon2id memory is -64 MiB, but must be between 16 and 1,024 MiB"},
      {{1, 3, 64, 0}, "the Argon2id parallelism is 0, but must be between 1 and 16"},
      {{1, 3, 64, 17}, "the Argon2id parallelism is 17, but must be between 1 and 16"},
  };
  for (const auto& c : cases) {
    // The rows carry no name, so a failure is labelled with the iteration count.
    SCOPED_TRACE(testing::PrintToString(c.kdf.kdfIterations));
    const auto problem = kdfOutOfBounds(c.kdf);
    if (c.problem) {
      // Wrapping the expected text in an optional string compares characters, and a missing
      // problem shows up as a mismatch.
      EXPECT_EQ(problem, std::optional<std::string>(c.problem));
    } else {
      EXPECT_EQ(problem, std::nullopt);
    }
  }
}

TEST(KdfBounds, RefusalsSayWhatToDo) {
  const KdfConfig weak{0, 5000, std::nullopt, std::nullopt};
  EXPECT_EQ(test::errorOf([&] { requireServerKdfInBounds(weak); }),
            "This account's key derivation settings are unsafe: the number of PBKDF2 iterations is 5,000, but must "
            "be between 100,000 and 2,000,000. Change the account's key derivation (KDF) settings in the web vault, "
            "then log in again.");
  EXPECT_EQ(test::errorOf([&] { requireStoredKdfInBounds(weak); }),
            "This account was saved with unsafe key derivation settings: the number of PBKDF2 iterations is 5,000, "
            "but must be between 100,000 and 2,000,000. Log out and log in again.");
  // The defaults offered at registration must pass the checks themselves: 600000 iterations for
  // PBKDF2, and 3 passes over 64 MiB in 4 lanes for Argon2id.
  EXPECT_NO_THROW(requireServerKdfInBounds(defaultKdfConfig()));
  EXPECT_NO_THROW(requireStoredKdfInBounds(defaultArgon2idConfig()));
}

}  // namespace
}  // namespace zandrel
