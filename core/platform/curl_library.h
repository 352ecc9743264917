// libcurl, loaded on the first use instead of at start. The library and what it pulls in (two TLS
// stacks, LDAP, SSH, RTMP) run initialisers and relocate megabytes of tables as they load, which a
// start that never reaches a server, such as one at the lock screen, should not pay for.
#pragma once

#include <curl/curl.h>

namespace zandrel {

// The oldest libcurl the client works with: 7.85.0 brought the protocol lists by name
// (CURLOPT_PROTOCOLS_STR), which is how requests and redirects are kept to http and https.
inline constexpr unsigned int kMinimumCurlVersion = 0x075500;

struct CurlLibrary {
  decltype(&curl_easy_init) easy_init;
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  decltype(&curl_easy_perform) easy_perform;
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_easy_reset) easy_reset;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
  decltype(&curl_mime_init) mime_init;
  decltype(&curl_mime_addpart) mime_addpart;
  decltype(&curl_mime_name) mime_name;
  decltype(&curl_mime_data_cb) mime_data_cb;
  decltype(&curl_mime_filename) mime_filename;
  decltype(&curl_mime_type) mime_type;
  decltype(&curl_mime_free) mime_free;
  decltype(&curl_url) url;
  decltype(&curl_url_set) url_set;
  decltype(&curl_url_get) url_get;
  decltype(&curl_url_cleanup) url_cleanup;
  decltype(&curl_free) free;
};

// The library, loaded and globally initialised once for the process; throws std::runtime_error
// when it cannot be loaded or is older than kMinimumCurlVersion (a later call tries again).
const CurlLibrary& curlLibrary();

}  // namespace zandrel
