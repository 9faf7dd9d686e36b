#include "url_scope.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <string>

namespace quarlon::http {
namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct CurlStringDeleter {
  void operator()(char* text) const { curl_free(text); }
};
using UrlPtr = std::unique_ptr<CURLU, UrlDeleter>;
using CurlString = std::unique_ptr<char, CurlStringDeleter>;

constexpr std::array LOOPBACK_HOSTS = {std::string_view{"localhost"}, std::string_view{"127.0.0.1"}};

std::string lowercase(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Empty when the part is absent (a URL without host, for example).
std::string urlPart(CURLU* url, CURLUPart part) {
  char* raw = nullptr;
  if (curl_url_get(url, part, &raw, 0) != CURLUE_OK) return {};
  return CurlString{raw}.get();
}

}  // namespace

// The message names scheme and host only: the rest of a refused URL may carry
// credentials or tokens that must not end up in an error text.
std::string scopeRefusal(std::string_view url) {
  UrlPtr parsed{curl_url()};
  if (!parsed) return "URL nicht erlaubt: ungültige URL";
  // Parsed with the same parser that the transfer uses, so the host checked here
  // is the host curl connects to (userinfo, fragments and encodings included).
  const std::string text{url};
  if (curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
    return "URL nicht erlaubt: ungültige URL";

  const std::string scheme = lowercase(urlPart(parsed.get(), CURLUPART_SCHEME));
  if (scheme == "https") return {};
  if (scheme != "http") return "URL nicht erlaubt: nur https oder http (Schema „" + scheme + "“)";

  const std::string host = lowercase(urlPart(parsed.get(), CURLUPART_HOST));
  if (std::ranges::find(LOOPBACK_HOSTS, host) != LOOPBACK_HOSTS.end()) return {};
  return "URL nicht erlaubt: http nur zu localhost oder 127.0.0.1 (Host „" + host + "“)";
}

}  // namespace quarlon::http
