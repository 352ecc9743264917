/*
 * Decodes the middle part of a token and decides from its expiry whether to renew it. Decoding
 * failures become an empty object, which has no exp and so leads to renewal.
 */
#include "api/jwt.h"

#include <cmath>

#include "crypto/encoding.h"

namespace zandrel {

namespace {
constexpr std::int64_t REFRESH_MARGIN_MS = 300000;
}

Json decodeJwtPayload(std::string_view jwt) {
  const auto first = jwt.find('.');
  if (first == std::string_view::npos) return Json::object();
  const auto second = jwt.find('.', first + 1);
  const auto payload =
      jwt.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
  try {
    Json claims = parseOutsideJson(utf8Decode(fromBase64Url(payload)));
    return claims.is_object() ? claims : Json::object();
  } catch (const std::exception&) {
    return Json::object();
  }
}

bool accessTokenNeedsRefresh(std::string_view accessToken, std::int64_t nowMs) {
  const Json claims = decodeJwtPayload(accessToken);
  const auto exp = claims.find("exp");
  if (exp == claims.end() || !exp->is_number()) return true;
  // exp counts seconds and nowMs milliseconds; with 240 seconds left, 240000 is below 300000 and
  // the token is renewed.
  const double expiresMs = exp->get<double>() * 1000.0;
  if (!std::isfinite(expiresMs)) return true;
  return expiresMs - static_cast<double>(nowMs) < static_cast<double>(REFRESH_MARGIN_MS);
}

}  // namespace zandrel
