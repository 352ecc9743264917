#pragma once
// Ed25519 key pairs in OpenSSH's text forms, and SHA-256 fingerprints of public keys.
#include <string>
#include <string_view>

#include "crypto/bytes.h"

namespace zandrel {

struct SshKeyMaterial {
  SecureString privateKey;     // unencrypted "openssh-key-v1" container, armoured
  std::string publicKey;       // "ssh-ed25519 <base64 blob>[ <comment>]"
  std::string keyFingerprint;  // "SHA256:" and the unpadded base64 of the blob's digest
};

// Throws std::runtime_error("This platform does not support Ed25519 key generation.") when no
// key pair can be made.
SshKeyMaterial generateSshKey(std::string_view comment = {});

// The fingerprint of a typed public key "type base64 [comment]"; only the base64 part counts.
// Throws std::invalid_argument("Invalid public key") for fewer than two parts, and the base64
// decoder's std::invalid_argument when the second part is not base64.
std::string sshFingerprint(std::string_view publicKey);

}  // namespace zandrel
