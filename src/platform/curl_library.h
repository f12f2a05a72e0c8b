// libcurl, opened the first time an HTTP transfer is made (the fetching of
// external DTDs); its TLS, Kerberos and LDAP dependencies come with it then.
#pragma once

#include <curl/curl.h>

namespace gs {

struct TCurlLibrary {
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_perform) easy_perform;
  decltype(&::curl_easy_cleanup) easy_cleanup;
};

// Raises "The library libcurl.so.4 could not be loaded: ..." without it.
const TCurlLibrary& CurlLibrary();

}  // namespace gs
