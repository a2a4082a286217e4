// The platform's exception kinds. Every failure in the client is a kova::platform::Exception
// (or a subclass): it captures the frame addresses where it was made, cheaply, and renders the
// stack text only when asked. Catch by kind to tell failures apart; an inner exception is kept.
#pragma once

#include <exception>
#include <string>
#include <vector>

namespace kova::platform {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message, std::exception_ptr inner = nullptr);

  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const noexcept { return message_; }
  // The kind's name as scripts and log lines show it ("InvalidOperationException").
  virtual const char* KindName() const noexcept { return "Exception"; }
  const std::exception_ptr& Inner() const noexcept { return inner_; }

  // One line per frame ("  at function (file:line)"), symbolised now, not when thrown.
  std::string StackText() const;
  // "Kind: message", then " ---> " and each inner exception, then the stack text.
  std::string ToString() const;

 private:
  std::string message_;
  std::exception_ptr inner_;
  std::vector<const void*> frames_;
};

// An argument the callee cannot use; ParamName names it (may be empty).
class ArgumentException : public Exception {
 public:
  ArgumentException(std::string message, std::string paramName = {}, std::exception_ptr inner = nullptr)
      : Exception(std::move(message), std::move(inner)), paramName_(std::move(paramName)) {}
  const char* KindName() const noexcept override { return "ArgumentException"; }
  const std::string& ParamName() const noexcept { return paramName_; }

 private:
  std::string paramName_;
};

#define KOVA_EXCEPTION_KIND(Name, Base)                                     \
  class Name : public Base {                                                \
   public:                                                                  \
    using Base::Base;                                                       \
    const char* KindName() const noexcept override { return #Name; }        \
  }

KOVA_EXCEPTION_KIND(ArgumentNullException, ArgumentException);
KOVA_EXCEPTION_KIND(ArgumentOutOfRangeException, ArgumentException);
KOVA_EXCEPTION_KIND(IndexOutOfRangeException, Exception);
KOVA_EXCEPTION_KIND(FormatException, Exception);
KOVA_EXCEPTION_KIND(InvalidCastException, Exception);
KOVA_EXCEPTION_KIND(InvalidOperationException, Exception);
// Dequeue or peek on an empty queue.
KOVA_EXCEPTION_KIND(EmptyQueueException, InvalidOperationException);
// An engine object used after it was destroyed (the null test answers true).
KOVA_EXCEPTION_KIND(MissingReferenceException, InvalidOperationException);
KOVA_EXCEPTION_KIND(KeyNotFoundException, Exception);
KOVA_EXCEPTION_KIND(NotSupportedException, Exception);
// A read past the end of the data.
KOVA_EXCEPTION_KIND(EndOfStreamException, Exception);
// Bytes that do not decode (UTF-8, zlib, a damaged file format).
KOVA_EXCEPTION_KIND(DecodingException, Exception);
KOVA_EXCEPTION_KIND(IOException, Exception);

// The text of any exception: ToString() for ours, "std::exception: what()" for others.
std::string DescribeException(const std::exception& e);
// The text of the exception being handled; call only inside a catch block.
std::string DescribeCurrentException();

}  // namespace kova::platform
