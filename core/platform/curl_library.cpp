/*
 * Loads libcurl at run time and resolves its functions into a table of typed pointers. The first
 * curlLibrary call runs load, which opens the library, fills the table through bind, checks the
 * version and only then initialises libcurl globally. Each failed step throws std::runtime_error,
 * so a caller never receives a partly filled table.
 */
#include "platform/curl_library.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace zandrel {
namespace {

// The runtime library of the development package the code is built against.
constexpr const char* kLibraryName = "libcurl.so.4";

// dlerror clears the error it returns, so it is read once, straight after the failed call, and its
// text is copied into the exception.
std::runtime_error loadFailure(const std::string& what) {
  const char* reason = dlerror();
  return std::runtime_error("The HTTP library could not be loaded: " + what +
                            (reason ? std::string(": ") + reason : ""));
}

// Function is deduced from the pointer passed in, and the cast trusts it: pairing a name with the
// wrong member still compiles.
template <typename Function>
void bind(void* library, const char* name, Function& function) {
  void* symbol = dlsym(library, name);
  if (!symbol) throw loadFailure(name);
  function = reinterpret_cast<Function>(symbol);
}

CurlLibrary load() {
  // Never closed: the handles it makes live as long as the clients that use them.
  void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (!library) throw loadFailure(kLibraryName);
  CurlLibrary curl{};
  bind(library, "curl_easy_init", curl.easy_init);
  bind(library, "curl_easy_setopt", curl.easy_setopt);
  bind(library, "curl_easy_perform", curl.easy_perform);
  bind(library, "curl_easy_getinfo", curl.easy_getinfo);
  bind(library, "curl_easy_cleanup", curl.easy_cleanup);
  bind(library, "curl_easy_reset", curl.easy_reset);
  bind(library, "curl_easy_strerror", curl.easy_strerror);
  bind(library, "curl_slist_append", curl.slist_append);
  bind(library, "curl_slist_free_all", curl.slist_free_all);
  bind(library, "curl_mime_init", curl.mime_init);
  bind(library, "curl_mime_addpart", curl.mime_addpart);
  bind(library, "curl_mime_name", curl.mime_name);
  bind(library, "curl_mime_data_cb", curl.mime_data_cb);
  bind(library, "curl_mime_filename", curl.mime_filename);
  bind(library, "curl_mime_type", curl.mime_type);
  bind(library, "curl_mime_free", curl.mime_free);
  bind(library, "curl_url", curl.url);
  bind(library, "curl_url_set", curl.url_set);
  bind(library, "curl_url_get", curl.url_get);
  bind(library, "curl_url_cleanup", curl.url_cleanup);
  bind(library, "curl_free", curl.free);
  // decltype only names the type, so it needs no link to libcurl. This pointer serves loading
  // alone and stays out of the table.
  decltype(&curl_version_info) versionInfo = nullptr;
  bind(library, "curl_version_info", versionInfo);
  // version_num holds major, minor and patch in one byte each, so 7.85.0 is 0x075500 (85 is 0x55)
  // and a plain comparison orders versions.
  const curl_version_info_data* version = versionInfo(CURLVERSION_NOW);
  if (version == nullptr || version->version_num < kMinimumCurlVersion)
    throw std::runtime_error(std::string("The HTTP library is too old (libcurl ") +
                             (version && version->version ? version->version : "unknown") +
                             "); libcurl 7.85.0 or newer is needed");
  decltype(&curl_global_init) globalInit = nullptr;
  bind(library, "curl_global_init", globalInit);
  if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
    throw std::runtime_error("The HTTP library could not be initialised");
  return curl;
}

}  // namespace

const CurlLibrary& curlLibrary() {
  // A function-local static is initialised once and thread-safely; a throw leaves it for the next call.
  static const CurlLibrary library = load();
  return library;
}

}  // namespace zandrel
