#pragma once
#include "api/json.h"

namespace zandrel::api {

// The `data` list of a list answer; an empty list when the answer has none.
inline Json dataList(const Json& answer) {
  const Json* data = firstPresent(answer, {"data"});
  return data && data->is_array() ? *data : Json::array();
}

}  // namespace zandrel::api
