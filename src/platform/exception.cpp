/*
 * Builds exception messages: the constructors that take a resource string load or format it, then
 * delegate to the wide-text one.
 */
#include "platform/exception.h"

#include "platform/platform_strings.h"
#include "platform/unicode.h"

namespace gs {

// utf8_ is converted from message_, so message_ must stay declared first.
Exception::Exception(WideString message)
    : message_(std::move(message)), utf8_(WideToUtf8(message_)) {}

Exception::Exception(const ResourceString& message) : Exception(LoadResString(message)) {}

Exception::Exception(const ResourceString& format, std::initializer_list<FormatArg> args)
    : Exception(Format(format, args)) {}

Exception::~Exception() = default;

ECancelException::ECancelException() : Exception(SOperationCancelled) {}

}  // namespace gs
