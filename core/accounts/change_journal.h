#pragma once
// The changes accepted for one account while a sync of it is in flight. The server may have
// written that sync's answer before it accepted them, so the sync lays them over its answer
// before the answer replaces the stored copy and the decrypted vault; otherwise an item saved
// during a background sync would vanish until the next one. A change the answer already holds
// is laid again harmlessly (changes are idempotent). Syncs are single-flight, so one recording
// at a time is enough.
//
// Its mutex is innermost: taken alone, only to add or copy changes, never while calling out.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "vault/accepted_change.h"

namespace zandrel {

class ChangeJournal {
 public:
  // Keeps the account's accepted changes from its construction, before the sync asks the server,
  // until its end, after the sync's answer is in place.
  class Recording {
   public:
    Recording(ChangeJournal& journal, const std::string& userId);
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

   private:
    ChangeJournal& journal_;
  };

  // Kept only while a recording for that account runs.
  void add(const std::string& userId, const AcceptedChange& change);
  // In the order they were accepted; none for another account.
  std::vector<AcceptedChange> changesFor(const std::string& userId) const;

 private:
  mutable std::mutex mutex_;
  std::optional<std::string> userId_;
  std::vector<AcceptedChange> changes_;
};

}  // namespace zandrel
