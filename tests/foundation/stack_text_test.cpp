/*
 * Tests how a demangled C++ frame name is split into a type and a method for stack texts.
 */
#include <gtest/gtest.h>

#include "foundation/stack_text.h"

namespace kova {
namespace {

TEST(StackTextTest, FrameNamesSplitIntoTypeAndMethod) {
  struct Case {
    const char* demangled;
    const char* type;
    const char* method;
  };
  const Case cases[] = {
      {"kova::GLog::Warning(kova::LogMessage, bool)", "kova::GLog", "Warning"},
      {"kova::LoopManager::Loop()", "kova::LoopManager", "Loop"},
      {"main", "???", "main"},
      {"Caller()", "???", "Caller"},
      {"void kova::Sorter<int>::Run<std::less<int> >(int*)", "kova::Sorter<int>", "Run<std::less<int> >"},
      {"kova::Widget::Size() const", "kova::Widget", "Size"},
      {"kova::(anonymous namespace)::Helper(int)", "kova::(anonymous namespace)", "Helper"},
      {"kova::Run()::{lambda()#1}::operator()() const", "kova::Run()::{lambda()#1}", "operator()"},
  };
  for (const auto& c : cases) {
    const FrameName name = SplitFrameName(c.demangled);
    EXPECT_EQ(name.type, c.type) << c.demangled;
    EXPECT_EQ(name.method, c.method) << c.demangled;
  }
}

}  // namespace
}  // namespace kova
