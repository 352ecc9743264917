#include "platform/ca_file.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <fstream>
#include <iterator>
#include <memory>

namespace zandrel {

namespace {

// Far beyond any real bundle; a larger file is a mistake, not a trust store.
constexpr std::uintmax_t kMaxCaFileBytes = std::uintmax_t{16} << 20;

[[noreturn]] void refuse(const std::filesystem::path& path, const std::string& reason) {
  throw CaFileError("The certificate authority file " + path.string() + " " + reason);
}

// Reads certificates until the text ends; any block that is not a certificate, or a certificate
// that does not parse, makes the whole file unusable rather than silently smaller.
int countCertificates(const std::string& text) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())), BIO_free);
  if (!bio) return -1;
  ERR_clear_error();
  int count = 0;
  while (X509* certificate = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
    X509_free(certificate);
    ++count;
  }
  const unsigned long error = ERR_peek_last_error();
  const bool endOfText = ERR_GET_LIB(error) == ERR_LIB_PEM && ERR_GET_REASON(error) == PEM_R_NO_START_LINE;
  ERR_clear_error();
  return endOfText ? count : -1;
}

}  // namespace

std::string readCaFile(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) refuse(path, "does not exist or is not a file.");
  if (std::filesystem::file_size(path, error) > kMaxCaFileBytes) refuse(path, "is too large to be a CA bundle.");
  std::ifstream file(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file && !file.eof()) refuse(path, "cannot be read.");
  const int certificates = countCertificates(text);
  if (certificates < 0) refuse(path, "holds something that is not a PEM certificate.");
  if (certificates == 0) refuse(path, "holds no PEM certificate.");
  return text;
}

}  // namespace zandrel
