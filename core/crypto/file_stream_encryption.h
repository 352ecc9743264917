#pragma once
// The binary encrypted file form (type byte, initialisation vector, MAC, ciphertext) built from a
// stream in bounded chunks, so that a large file is held in memory once, encrypted, and never
// also as a whole in the clear. The result is exactly what encryptFile gives for the same bytes.
#include <cstdint>
#include <istream>

#include "crypto/bytes.h"
#include "crypto/symmetric_key.h"

namespace zandrel {

// Length of the encrypted file form of `plaintextLength` bytes.
std::uint64_t encryptedFileLength(std::uint64_t plaintextLength);

// Encrypts exactly `length` bytes read from `in`. Throws std::runtime_error("The file could not be
// read") when the stream fails, ends early or holds more than `length` bytes: what would be sent
// is then not the file that was chosen.
Bytes encryptFileStream(std::istream& in, std::uint64_t length, const SymmetricKey& key);

}  // namespace zandrel
