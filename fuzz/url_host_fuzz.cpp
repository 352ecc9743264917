// Addresses from items and servers: the website a login launches, the icon address built from it
// (which must carry nothing but a DNS host name), the server address as typed, and the origin
// redirects are held to.
#include "api/server_url.h"
#include "fuzz_input.h"
#include "platform/url_origin.h"
#include "vault/cipher_summary.h"

using namespace zandrel;

namespace {

void checkIconAddress(const std::optional<std::string>& icon) {
  constexpr std::string_view prefix = "https://srv/icons/";
  constexpr std::string_view suffix = "/icon.png";
  if (!icon) return;
  if (!icon->starts_with(prefix) || !icon->ends_with(suffix)) __builtin_trap();
  const std::string_view host(icon->data() + prefix.size(), icon->size() - prefix.size() - suffix.size());
  for (const char c : host) {
    const bool dns = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
    if (!dns) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::textOf(data, size);
  CipherView login = newCipherView(CipherType::Login);
  login.login->uris = {{std::string(text), std::nullopt}};
  if (const auto uri = launchableUri(login)) (void)launchTarget(*uri);
  checkIconAddress(iconUrl("https://srv", text));
  (void)normalizeServerUrl(text);
  if (const auto origin = httpOriginOf(text)) {
    if (httpOriginOf(origin->toString()) != origin) __builtin_trap();
  }
  return 0;
}
