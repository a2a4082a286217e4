// The binder's rules as scripts meet them: class tables, New, methods, statics, properties and
// fields, enumerations, nested types, inheritance, overload choice, defaults and the errors.
#include <gtest/gtest.h>

#include "tests/platform/lua/lua_fixture.h"

namespace kova::platform::testing {
namespace {

// Binds small C++ types to Lua and checks from script code what the binder makes of them, down to
// the wording of its errors. Counter stands for statics, Picker for overloads, and the animal
// classes that come with the Lua fixture for inheritance. SetUp binds them all anew for each test;
// the tests then run script text and compare the values or error messages that come back. Errors
// carry the prefix "chunk:1:", the place in the script that caused them.
enum class Mood { Calm = 0, Happy = 2, Angry = 8 };

struct Counter {
  // One static can be written and one is const. The binder gets only their addresses, so the const
  // alone makes limit read-only for scripts.
  static int total;
  static const int limit;
  static int Sum3(int a, int b, int c) { return a + b + c; }
};
int Counter::total = 5;
const int Counter::limit = 100;

// Overloads told apart by count, by Lua type and by class.
struct Picker {
  // Each overload returns its own word, so a script's result tells which C++ function ran.
  std::string ByCount() { return "none"; }
  std::string ByCount(int) { return "one"; }
  std::string ByCount(int, int) { return "two"; }
  std::string ByType(double) { return "number"; }
  std::string ByType(const std::string&) { return "string"; }
  std::string ByType(bool) { return "boolean"; }
  std::string ByClass(Animal*) { return "animal"; }
  std::string ByClass(Dog*) { return "dog"; }
  std::string Tie(Cat*) { return "first"; }
  std::string Tie(Cat*, int) { return "second"; }
  // Thrown in C++ and expected in the script as a Lua error that starts with the class and member
  // name.
  std::string Fail() { throw InvalidOperationException("the picker is broken"); }
};

class BinderFixture : public LuaFixture {
 protected:
  void SetUp() override {
    LuaFixture::SetUp();
    BindAnimals(L());
    DeclareClass<Picker>("Picker");
    using P = Picker;
    // An overloaded name has no single address, so each cast picks one signature. Binding the same
    // name again adds an overload, and the order of these calls matters, as it settles ties.
    lua::Class<Picker>(L(), "Picker")
        .Constructor<>()
        .Method("ByCount", static_cast<std::string (P::*)()>(&P::ByCount))
        .Method("ByCount", static_cast<std::string (P::*)(int)>(&P::ByCount))
        .Method("ByCount", static_cast<std::string (P::*)(int, int)>(&P::ByCount))
        .Method("ByType", static_cast<std::string (P::*)(double)>(&P::ByType))
        .Method("ByType", static_cast<std::string (P::*)(const std::string&)>(&P::ByType))
        .Method("ByType", static_cast<std::string (P::*)(bool)>(&P::ByType))
        .Method("ByClass", static_cast<std::string (P::*)(Animal*)>(&P::ByClass))
        .Method("ByClass", static_cast<std::string (P::*)(Dog*)>(&P::ByClass))
        .Method("Tie", static_cast<std::string (P::*)(Cat*)>(&P::Tie))
        .Method("Tie", static_cast<std::string (P::*)(Cat*, int)>(&P::Tie))
        .Method("Fail", &P::Fail);
    // The values in braces after a function are its defaults: Twice() without an argument gets 21
    // and returns 42.
    lua::Class<Counter>(L(), "Counter")
        .Static("Sum3", &Counter::Sum3)
        .Static("Twice", [](int x) { return 2 * x; }, {Value(21)})
        .StaticField("total", &Counter::total)
        .StaticField("limit", &Counter::limit);
    lua::Enum<Mood>(L(), "Mood", {{"Calm", Mood::Calm}, {"Happy", Mood::Happy}, {"Angry", Mood::Angry}});
    // A dotted name puts the enumeration inside the Counter table. The same C++ type may be bound
    // twice under different names.
    lua::Enum<Mood>(L(), "Counter.Mood", {{"Happy", Mood::Happy}});
    // The static outlives the Lua state, and a test below sets it to 9.
    Counter::total = 5;
  }
};

TEST_F(BinderFixture, ClassTablesConstructMethodsAndProperties) {
  Run("a = Animal.New('rex', 3)");
  EXPECT_EQ(Eval<std::string>("a:Describe()"), "rex has 3 legs");
  EXPECT_EQ(Eval<std::string>("Animal.New('tom'):Describe()"), "tom has 4 legs");  // declared default
  EXPECT_EQ(Eval<std::string>("Animal.New():Describe()"), "animal has 4 legs");
  EXPECT_EQ(Eval<int>("a:Add(2, 3)"), 5);
  // The missing second argument becomes 10, so 2 + 10 = 12.
  EXPECT_EQ(Eval<int>("a:Add(2)"), 12);  // declared default
  EXPECT_EQ(Eval<int>("a:Add()"), 10);   // empty value, then the default
  Run("a.Name = 'max'; a.legs = 5");
  EXPECT_EQ(Eval<std::string>("a.Name .. ' ' .. a.legs"), "max 5");
  EXPECT_EQ(Eval<int>("a.id"), 7);
  EXPECT_EQ(ErrorOf("a.id = 3"), "chunk:1: Animal.id is read-only");
  // An object refuses unknown names for both reading and writing, so a misspelt member is an error
  // and not a silent nil.
  EXPECT_EQ(ErrorOf("return a.wings"), "chunk:1: Animal has no member 'wings'");
  EXPECT_EQ(ErrorOf("a.wings = 2"), "chunk:1: Animal has no member 'wings'");
}

TEST_F(BinderFixture, StaticsEnumerationsAndNestedTypes) {
  EXPECT_EQ(Eval<int>("Counter.Sum3(1, 2, 3)"), 6);
  EXPECT_EQ(Eval<int>("Counter.Twice()"), 42);
  EXPECT_EQ(Eval<int>("Counter.total"), 5);
  // Writes through to the C++ static and does not just set a field in the Lua table.
  Run("Counter.total = 9");
  EXPECT_EQ(Counter::total, 9);
  EXPECT_EQ(ErrorOf("Counter.limit = 1"), "chunk:1: Counter.limit is read-only");
  // A class table is more lenient than an object: an unknown name simply reads as nil, so scripts
  // can test for it.
  EXPECT_TRUE(Eval<bool>("Counter.nothing == nil"));
  Run("Counter.helper = 12");  // scripts may add their own fields to a class table
  EXPECT_EQ(Eval<int>("Counter.helper"), 12);
  EXPECT_EQ(Eval<int>("Mood.Happy"), 2);
  EXPECT_EQ(Eval<int>("Mood.Angry"), 8);
  EXPECT_EQ(Eval<int>("Counter.Mood.Happy"), 2);
  EXPECT_TRUE(Eval<bool>("Counter.New == nil"));  // no constructor bound
}

TEST_F(BinderFixture, DerivedObjectsFindBaseMembers) {
  Run("d = Dog.New('fido')");
  EXPECT_EQ(Eval<std::string>("d:Bark(2)"), "woofwoof");
  EXPECT_EQ(Eval<std::string>("d:Bark()"), "woof");
  EXPECT_EQ(Eval<std::string>("d:Describe()"), "fido has 4 legs");
  EXPECT_EQ(Eval<std::string>("d.Name"), "fido");
  // Two levels down, and a base bound after its derived class gained members.
  EXPECT_EQ(Eval<std::string>("Puppy.New('bit'):Bark(1)"), "woof");
  // Binding Animal again adds to the class that exists, and Puppy sees the new method although it
  // was bound earlier. A function taking the object as its first parameter serves as a method; 4
  // legs give 8.
  lua::Class<Animal>(L(), "Animal").Method("Legs2", [](const Animal& a) { return a.legs * 2; });
  EXPECT_EQ(Eval<int>("Puppy.New('bit'):Legs2()"), 8);
  // Cat and Dog share only their base, so a member of one is not found through the other.
  EXPECT_EQ(ErrorOf("return Cat.New('c'):Bark()"), "chunk:1: Cat has no member 'Bark'");
}

TEST_F(BinderFixture, OverloadsChosenByCountTypeAndClass) {
  struct Case {
    const char* call;
    const char* chosen;
  };
  // The number of arguments rules out overloads first, then their types. Among classes that fit,
  // the nearest wins: a Puppy is one step from Dog and two from Animal. A Cat fits only Animal,
  // and nil fits both pointers equally well.
  const Case cases[] = {
      {"p:ByCount()", "none"},
      {"p:ByCount(1)", "one"},
      {"p:ByCount(1, 2)", "two"},
      {"p:ByType(1.5)", "number"},
      {"p:ByType('x')", "string"},
      {"p:ByType(true)", "boolean"},
      {"p:ByClass(Animal.New())", "animal"},
      {"p:ByClass(Dog.New('d'))", "dog"},
      {"p:ByClass(Puppy.New('p'))", "dog"},  // the nearest base wins
      {"p:ByClass(Cat.New('c'))", "animal"},
      {"p:ByClass(nil)", "animal"},  // a tie: declaration order
      {"p:Tie(Cat.New('c'))", "first"},
      {"p:Tie(Cat.New('c'), 1)", "second"},
  };
  // Kept as a global, so that each call below can reach the same object.
  Run("p = Picker.New()");
  for (const Case& c : cases) EXPECT_EQ(Eval<std::string>(c.call), c.chosen) << c.call;
}

TEST_F(BinderFixture, WrongArgumentsNameClassMemberPositionAndType) {
  struct Case {
    const char* code;
    const char* message;
  };
  // A member with one signature names the position and the type it expected. One with several
  // overloads cannot, so it lists the types it was given. Calling with a dot passes any value as
  // self, which is checked too: a plain Animal is refused where a Dog is needed, though a Dog
  // would pass as an Animal.
  const Case cases[] = {
      {"Animal.New():Add('x')", "bad argument #1 to 'Animal.Add' (number expected, got string)"},
      {"Animal.New():Add(1, {})", "bad argument #2 to 'Animal.Add' (number expected, got table)"},
      {"Dog.New('d'):Bark(1, 2)", "Dog.Bark: takes 1 argument(s), 2 given"},
      {"Animal.Describe(5)", "attempt to call field 'Describe' (a nil value)"},  // instance methods stay off the class table
      {"Picker.New():ByType({})", "Picker.ByType: no overload takes (table)"},
      {"Picker.New():ByClass(Picker.New())", "Picker.ByClass: no overload takes (Picker)"},
      {"local a = Animal.New(); a.Add(5, 1)", "bad self to 'Animal.Add' (Animal expected, got number)"},
      {"local a = Animal.New(); local d = Dog.New('x'); d.Bark(a)", "bad self to 'Dog.Bark' (Dog expected, got Animal)"},
      {"Animal.New().legs = 'many'", "bad value to 'Animal.legs' (number expected, got string)"},
      {"Counter.Sum3(1, 2, Vector2.New())", "bad argument #3 to 'Counter.Sum3' (number expected, got Vector2)"},
      {"Picker.New():Fail()", "Picker.Fail: the picker is broken"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf(c.code), std::string("chunk:1: ") + c.message) << c.code;
  }
}

TEST_F(BinderFixture, ScriptGlobalsAreNeverBound) {
  // These names belong to the scripts, so binding them throws. For the dotted name even the outer
  // table must not be left behind, which the check after the loop confirms.
  for (const char* name : {"Main", "GlobalData", "Net.Socket"}) {
    EXPECT_THROW(lua::Class<Counter>(L(), name), InvalidOperationException) << name;
  }
  EXPECT_TRUE(Eval<bool>("Main == nil and GlobalData == nil and Net == nil"));
}

TEST_F(BinderFixture, ValueTypesAreCopiesWithConstructors) {
  EXPECT_EQ(Eval<Vector2>("Vector2.New(1, 2)"), (Vector2{1, 2}));
  // Numbers left out become 0.
  EXPECT_EQ(Eval<Vector3>("Vector3.New(1)"), (Vector3{1, 0, 0}));
  EXPECT_EQ(Eval<Quaternion>("Quaternion.New()"), Quaternion{});  // the type's own default: w = 1
  // Three numbers are enough, because alpha defaults to 1.
  EXPECT_EQ(Eval<Color>("Color.New(1, 0.5, 0)"), (Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(Eval<Rect>("Rect.New(1, 2, 3, 4)"), (Rect{1, 2, 3, 4}));
  Run("v = Vector3.New(1, 2, 3); w = v; w.x = 9");  // one table: a script copies by building anew
  EXPECT_EQ(Eval<float>("v.x"), 9);
  // These are two separate tables, so they are equal only because the type compares by value.
  EXPECT_TRUE(Eval<bool>("Vector2.New(1, 2) == Vector2.New(1, 2)"));
  EXPECT_EQ(Eval<std::string>("tostring(Vector2.New(1, 2))"), "(1.00, 2.00)");
  EXPECT_EQ(Eval<std::string>("tostring(Color.New(1, 1, 1))"), "RGBA(1.000, 1.000, 1.000, 1.000)");
  EXPECT_EQ(ErrorOf("Vector2.New(1, 2, 3)"), "chunk:1: Vector2.New: 2 numbers at most, 3 given");
}

}  // namespace
}  // namespace kova::platform::testing
