// The root of every exception of the system. The message is UTF-16; what()
// gives it as UTF-8.
#pragma once

#include <exception>
#include <initializer_list>
#include <string>

#include "platform/format.h"
#include "platform/resource_string.h"
#include "platform/text_types.h"

namespace gs {

class Exception : public std::exception {
 public:
  explicit Exception(WideString message);
  explicit Exception(const ResourceString& message);
  Exception(const ResourceString& format, std::initializer_list<FormatArg> args);
  ~Exception() override;

  const WideString& Message() const { return message_; }
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  WideString message_;
  std::string utf8_;
};

// A cancel by the user: passed over by every caller, never shown or logged.
class ECancelException : public Exception {
 public:
  ECancelException();
};

// A conversion of text failed (bad format, a code page that cannot convert).
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace gs
