/*
 * Keeps accepted changes for one account at a time, from the start of a Recording to its end, with
 * each step under the journal's mutex. Starting and ending a recording both empty the list, so
 * nothing carries over from one sync to the next.
 */
#include "accounts/change_journal.h"

namespace zandrel {

ChangeJournal::Recording::Recording(ChangeJournal& journal, const std::string& userId) : journal_(journal) {
  std::lock_guard lock(journal_.mutex_);
  journal_.userId_ = userId;
  journal_.changes_.clear();
}

ChangeJournal::Recording::~Recording() {
  std::lock_guard lock(journal_.mutex_);
  journal_.userId_.reset();
  journal_.changes_.clear();
}

void ChangeJournal::add(const std::string& userId, const AcceptedChange& change) {
  std::lock_guard lock(mutex_);
  // Without a recording the optional is empty and equals no id, so the change is dropped.
  if (userId_ == userId) changes_.push_back(change);
}

std::vector<AcceptedChange> ChangeJournal::changesFor(const std::string& userId) const {
  std::lock_guard lock(mutex_);
  if (userId_ != userId) return {};
  return changes_;
}

}  // namespace zandrel
