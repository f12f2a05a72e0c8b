#include "platform/curl_library.h"

#include "platform/shared_library.h"

namespace gs {

namespace {

struct TCurlBinding {
  TSharedLibrary library{{"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"}};
  TCurlLibrary functions{};
  TCurlBinding() {
    library.Bind(functions.easy_init, "curl_easy_init");
    library.Bind(functions.easy_setopt, "curl_easy_setopt");
    library.Bind(functions.easy_perform, "curl_easy_perform");
    library.Bind(functions.easy_cleanup, "curl_easy_cleanup");
  }
};

}  // namespace

const TCurlLibrary& CurlLibrary() {
  // A failed first binding raises and leaves the static unset, so the next
  // call tries again and raises the same error.
  static const TCurlBinding binding;
  return binding.functions;
}

}  // namespace gs
