#pragma once
// The application store as the send actions see it (SendStore), so that the sends folder needs
// nothing from this one.
#include "accounts/app_store.h"
#include "sends/send_store.h"

namespace zandrel {

class AppSendStore final : public SendStore {
 public:
  explicit AppSendStore(AppStore& store) : store_(store) {}

  SendOwner currentOwner() const override;
  void applyAcceptedSend(const std::string& userId, const Json& record, const SendView& send) override;
  void applyDeletedSend(const std::string& userId, const std::string& id) override;
  ApiClient& api() override { return store_.api(); }
  const Clock& clock() const override { return store_.clock(); }

 private:
  AppStore& store_;
};

}  // namespace zandrel
