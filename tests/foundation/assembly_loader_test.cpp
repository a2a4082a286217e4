/*
 * Registers marker types under names in several groups and checks which one AssemblyLoader
 * resolves. The lookup tries the first-pass group, then the default group, then the groups
 * recorded by LoadDlls or InitAssemble. Types and the loader singleton are process-wide, so the
 * fixture rebuilds the loader around each test and registers the types again.
 */
#include "foundation/assembly_loader.h"

#include <gtest/gtest.h>

#include "foundation/system_config.h"
#include "platform/reflection.h"

namespace kova {
namespace {

using platform::Types;

// The types are empty because only their identity matters: three share one name, so the pointer
// returned tells which group answered.
struct FirstPassShared {};
struct DefaultShared {};
struct DefaultOnly {};
struct GameShared {};
struct GameOnly {};
struct LateOnly {};

constexpr const char* kGameGroup = "Tests.Lookup.Game";

// The same name in the first-pass, the default and a game group, and names in one group only.
class TypeLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    SystemConfig::Reset();
    // Dropping the instance discards the groups an earlier test recorded, so the next Instance()
    // starts with none.
    AssemblyLoader::DestroyInstance();
    Types::Register<FirstPassShared>("Tests.Lookup.Shared", SystemConfig::FirstLib());
    Types::Register<DefaultShared>("Tests.Lookup.Shared");
    Types::Register<DefaultOnly>("Tests.Lookup.DefaultOnly");
    Types::Register<GameShared>("Tests.Lookup.Shared", kGameGroup);
    Types::Register<GameOnly>("Tests.Lookup.GameOnly", kGameGroup);
  }
  void TearDown() override { AssemblyLoader::DestroyInstance(); }
  static const platform::TypeInfo* Find(const char* name) { return AssemblyLoader::Instance()->GetDefType(name); }
};

TEST_F(TypeLookup, TheFirstPassGroupWinsThenTheDefaultThenTheRecordedGroups) {
  bool called = false;
  AssemblyLoader::Instance()->LoadDlls(false, [&called] { called = true; });
  EXPECT_TRUE(called);
  struct Case {
    const char* name;
    const platform::TypeInfo* found;
  };
  const Case cases[] = {
      {"Tests.Lookup.Shared", Types::Of<FirstPassShared>()},
      {"Tests.Lookup.DefaultOnly", Types::Of<DefaultOnly>()},
      {"Tests.Lookup.GameOnly", Types::Of<GameOnly>()},
      {"Tests.Lookup.Unknown", nullptr},
      {"", nullptr},
      {"tests.lookup.shared", nullptr},  // names are exact
  };
  for (const Case& c : cases) EXPECT_EQ(Find(c.name), c.found) << c.name;
}

TEST_F(TypeLookup, BeforeLoadDllsOnlyTheFirstPassAndDefaultGroupsAreSearched) {
  EXPECT_FALSE(AssemblyLoader::Instance()->dllList().has_value());
  EXPECT_EQ(Find("Tests.Lookup.Shared"), Types::Of<FirstPassShared>());
  EXPECT_EQ(Find("Tests.Lookup.DefaultOnly"), Types::Of<DefaultOnly>());
  // GameOnly is registered already, but its group has not been recorded yet.
  EXPECT_EQ(Find("Tests.Lookup.GameOnly"), nullptr);
}

TEST_F(TypeLookup, TheGroupsAreTakenOnceAndNeverRefreshed) {
  AssemblyLoader::Instance()->LoadDlls(false, nullptr);
  // This group arrives after the recording, so neither later call picks it up; a new instance
  // does.
  Types::Register<LateOnly>("Tests.Lookup.LateOnly", "Tests.Lookup.Late");
  AssemblyLoader::Instance()->InitAssemble();
  AssemblyLoader::Instance()->LoadDlls(false, nullptr);
  EXPECT_EQ(Find("Tests.Lookup.LateOnly"), nullptr);
  AssemblyLoader::DestroyInstance();
  AssemblyLoader::Instance()->InitAssemble();
  EXPECT_EQ(Find("Tests.Lookup.LateOnly"), Types::Of<LateOnly>());
}

}  // namespace
}  // namespace kova
