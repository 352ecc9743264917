#pragma once
// Reading an access token's claims. The token is not verified here: only the server can, and the
// client uses the claims just to learn who signed in and when to renew.
#include <cstdint>
#include <string_view>

#include "api/json.h"

namespace zandrel {

// The payload object of a JWT; an empty object when the text is not a decodable JWT.
Json decodeJwtPayload(std::string_view jwt);

// True when the token has no usable `exp` claim or expires within five minutes of `nowMs`.
bool accessTokenNeedsRefresh(std::string_view accessToken, std::int64_t nowMs);

}  // namespace zandrel
