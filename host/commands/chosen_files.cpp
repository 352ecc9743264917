/*
 * Maps random tokens to chosen paths under one lock; entries are never removed, so a token stays
 * valid as long as the object lives.
 */
#include "commands/chosen_files.h"

#include <stdexcept>

#include "crypto/random.h"

namespace zandrel::host {

std::string ChosenFiles::add(std::filesystem::path path) {
  std::lock_guard lock(mutex_);
  std::string token = randomUuid();
  paths_.emplace(token, std::move(path));
  return token;
}

std::filesystem::path ChosenFiles::find(const std::string& token) const {
  std::lock_guard lock(mutex_);
  const auto found = paths_.find(token);
  if (found == paths_.end()) throw std::runtime_error("You must select a file.");
  // Copied while the lock is still held.
  return found->second;
}

}  // namespace zandrel::host
