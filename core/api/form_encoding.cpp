/*
 * Writes name and value pairs as one form body, joined by `=` and `&`, in the order given.
 */
#include "api/form_encoding.h"

namespace zandrel {

namespace {

void appendEncoded(Bytes& out, std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  // Unsigned, because a negative `char` would make `c >> 4` a negative index into `hex`.
  for (const unsigned char c : text) {
    const bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (alphanumeric || c == '*' || c == '-' || c == '.' || c == '_') {
      out.push_back(c);
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(static_cast<std::uint8_t>(hex[c >> 4]));
      out.push_back(static_cast<std::uint8_t>(hex[c & 15]));
    }
  }
}

}  // namespace

Bytes formUrlEncode(const FormFields& fields) {
  std::size_t worstCase = 0;
  // A byte grows to at most three, plus `=` and `&`: the pair `a`, `b` counts as 8, though `a=b`
  // needs 3.
  for (const auto& [name, value] : fields) worstCase += 3 * (name.size() + value.size()) + 2;
  Bytes out;
  out.reserve(worstCase);  // no reallocation leaves partial copies behind
  for (const auto& [name, value] : fields) {
    if (!out.empty()) out.push_back('&');
    appendEncoded(out, name);
    out.push_back('=');
    appendEncoded(out, value);
  }
  return out;
}

}  // namespace zandrel
