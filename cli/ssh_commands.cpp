/*
 * Makes a new SSH key pair, or works out the fingerprint of a public key given as text. Neither
 * command needs a Session.
 */
#include <string>

#include "commands.h"
#include "generators/ssh_key.h"

namespace zandrel::cli {

int runSshKeygen(Arguments& args, const Output& out) {
  const std::string comment = args.value("--comment").value_or("");
  args.expectNoMore();

  const SshKeyMaterial key = generateSshKey(comment);
  const std::string privateKey(key.privateKey);
  // The plain text adds a line break only after the public key; the private key's text must bring
  // its own.
  out.emit({{"privateKey", privateKey}, {"publicKey", key.publicKey}, {"keyFingerprint", key.keyFingerprint}},
           privateKey + key.publicKey + "\n" + key.keyFingerprint);
  return 0;
}

int runSshFingerprint(Arguments& args, const Output& out) {
  const std::string publicKey = args.requirePositional("the public key text");
  args.expectNoMore();

  const std::string fingerprint = sshFingerprint(publicKey);
  out.emit({{"keyFingerprint", fingerprint}}, fingerprint);
  return 0;
}

}  // namespace zandrel::cli
