/*
 * Has openssl write a self-signed P-256 certificate, valid for two days, and its key without a
 * passphrase; a non-zero exit fails the test with the tool's error output.
 */
#include "testsupport/test_ca.h"

#include <gtest/gtest.h>

#include "testsupport/run_command.h"

namespace zandrel::test {

void makeTestCa(const std::filesystem::path& certificate) {
  std::filesystem::path key = certificate;
  key.replace_extension(".key");
  const auto result =
      runCommand({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
                  "-keyout", key.string(), "-out", certificate.string(), "-days", "2", "-subj", "/CN=Zandrel Test CA"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
}

}  // namespace zandrel::test
