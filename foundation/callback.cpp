/*
 * Builds the texts error lines show, reading names from a callable and rethrowing a stored failure
 * to learn its type.
 */
#include "foundation/callback.h"

#include "platform/core/exception.h"

namespace kova {

std::string CallbackName(const platform::Callable& callable) {
  const std::string& owner = callable.OwnerTypeName();
  const std::string& method = callable.MethodName();
  return (owner.empty() ? std::string("???") : owner) + "." + (method.empty() ? std::string("???") : method);
}

std::string OwnerAndMethod(const platform::Callable& callable) {
  // Unlike CallbackName, puts in no placeholder: two empty parts give just ":".
  return callable.OwnerText() + ":" + callable.MethodName();
}

FailureText DescribeFailure(const std::exception_ptr& failure) {
  try {
    // The pointer must not be null, since rethrowing a null exception_ptr is undefined behaviour.
    std::rethrow_exception(failure);
  } catch (const platform::Exception& e) {
    return {e.Message(), e.StackText(), e.ToString()};
  } catch (const std::exception& e) {
    return {e.what(), {}, platform::DescribeException(e)};
  } catch (...) {
    return {"unknown exception", {}, "unknown exception"};
  }
}

std::string InnermostStackText(const std::exception& e) {
  const auto* own = dynamic_cast<const platform::Exception*>(&e);
  if (own == nullptr) return {};
  std::string stack = own->StackText();
  std::exception_ptr inner = own->Inner();
  // For A holding B holding C, stack is overwritten with B's text, then C's, and C's null inner
  // ends the loop.
  while (inner) {
    try {
      std::rethrow_exception(inner);
    } catch (const platform::Exception& next) {
      stack = next.StackText();
      // The running handler keeps next alive while inner is replaced.
      inner = next.Inner();
    } catch (...) {
      // An inner failure of another kind carries no stack: it is the innermost.
      stack.clear();
      inner = nullptr;
    }
  }
  return stack;
}

}  // namespace kova
