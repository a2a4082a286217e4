/*
 * Checks the type registry from end to end: finding types by name and group, walking base chains,
 * making instances, and reading, writing and calling members through Value. Each fixture registers
 * its own small types before every test, then the tests compare what the registry reports with the
 * plain C++ objects. Registrations stay for the life of the process, so the fixtures use group
 * names of their own and rely on repeated registration being harmless. Conversions are checked in
 * both directions, what is accepted and what is refused with which exception.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/reflection.h"
#include "tests/support/reflection_probe/probe_types.h"

namespace kova::platform {
namespace {

// ---- lookups ----

struct FromA {};
struct FromB {};
struct FromDefault {};

// Three types share one full name, so the group alone tells them apart.
class GroupedTypes : public ::testing::Test {
 protected:
  // Runs again for each test of the fixture. GroupA is registered before GroupB, which the test of
  // the group order depends on.
  void SetUp() override {
    Types::Register<FromA>("Test.Lookup.Shared", "Test.GroupA");
    Types::Register<FromB>("Test.Lookup.Shared", "Test.GroupB");
    Types::Register<FromDefault>("Test.Lookup.Shared");
  }
};

TEST_F(GroupedTypes, FirstHitAlongTheGroupOrderWins) {
  struct Case {
    std::vector<std::string> order;
    const TypeInfo* expected;
  };
  // The name exists in each of the three registered groups, so the result shows which group was
  // asked first. Unknown groups are passed over, and an empty order finds nothing: it does not
  // fall back to the default group.
  const Case cases[] = {
      {{"Test.GroupA", std::string(Types::kDefaultGroup), "Test.GroupB"}, Types::Of<FromA>()},
      {{"", "Test.GroupB", "Test.GroupA"}, Types::Of<FromB>()},
      {{"No.Such.Group", std::string(Types::kDefaultGroup)}, Types::Of<FromDefault>()},
      {{"No.Such.Group"}, nullptr},
      {{}, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Types::Find("Test.Lookup.Shared", c.order), c.expected) << ::testing::PrintToString(c.order);
  }
  EXPECT_EQ(Types::Find("Test.Lookup.Shared", {"Test.GroupB", "Test.GroupA"}), Types::Of<FromB>());
  // Without an order the default group is searched.
  EXPECT_EQ(Types::Find("Test.Lookup.Shared"), Types::Of<FromDefault>());
  EXPECT_EQ(Types::Of<FromA>()->Group(), "Test.GroupA");
  EXPECT_EQ(Types::Of<FromA>()->FullName(), "Test.Lookup.Shared");
}

TEST_F(GroupedTypes, UnknownNamesAndTypesGiveNone) {
  EXPECT_EQ(Types::Find("Test.Lookup.Missing"), nullptr);
  EXPECT_EQ(Types::Find("test.lookup.shared"), nullptr);  // names are case-sensitive
  EXPECT_EQ(Types::Find("Test.Lookup.Shared", "No.Such.Group"), nullptr);
  EXPECT_EQ(Types::Find("", {"Test.GroupA"}), nullptr);
  // A local type, so no other test can have registered it.
  struct NeverRegistered {};
  EXPECT_EQ(Types::Of<NeverRegistered>(), nullptr);
  EXPECT_TRUE(Types::InGroup("No.Such.Group").empty());
}

TEST_F(GroupedTypes, GroupsKeepTheirFirstUseOrderAndRegisteringTwiceKeepsOneEntry) {
  const TypeInfo* before = Types::Of<FromA>();
  Types::Register<FromA>("Test.Lookup.Shared", "Test.GroupA");
  // The same pointer as before: TypeInfo pointers that callers hold survive a repeated
  // registration.
  EXPECT_EQ(Types::Of<FromA>(), before);
  EXPECT_EQ(Types::InGroup("Test.GroupA"), std::vector<const TypeInfo*>{before});
  const auto groups = Types::Groups();
  const auto a = std::find(groups.begin(), groups.end(), "Test.GroupA");
  const auto b = std::find(groups.begin(), groups.end(), "Test.GroupB");
  ASSERT_NE(a, groups.end());
  ASSERT_NE(b, groups.end());
  // Iterators into one vector compare by position, so this says that GroupA comes first.
  EXPECT_LT(a, b);
  struct Intruder {};
  // A different type may not take a name already used in the same group. The attempt throws, and
  // the next check shows that the first entry is still in place.
  EXPECT_THROW(Types::Register<Intruder>("Test.Lookup.Shared", "Test.GroupA"), InvalidOperationException);
  EXPECT_EQ(Types::Find("Test.Lookup.Shared", "Test.GroupA"), before);
}

TEST(TypeRegistryTest, TypeRegisteredOnlyInsideAStaticLibraryIsFoundByName) {
  // Calling into the library makes the linker keep the object file that registers the type. A
  // linker drops members of a static library that nothing refers to, together with their
  // registrations.
  testprobe::RegisterTypes();
  const TypeInfo* probe = Types::Find("Kova.Probe.OnlyInLibrary", {"Probe"});
  ASSERT_NE(probe, nullptr);
  Value instance = probe->Create();
  ASSERT_EQ(instance.Kind(), ValueKind::Object);
  // The box carries the class it was made from, so the instance can be identified without its C++
  // type.
  EXPECT_EQ(instance.AsObjectBox()->Class().name, "Kova.Probe.OnlyInLibrary");
  EXPECT_EQ(probe->FindField("greeting")->Get(instance).AsString(), "kept by the linker");
}

// ---- base chains, interfaces, factories ----

struct IDescribe {
  virtual ~IDescribe() = default;
  virtual std::string Describe() const = 0;
};
struct Shape {
  virtual ~Shape() = default;
  virtual int Corners() const { return 0; }
  std::string label = "shape";
};
// IDescribe is the second base, so its part lies behind the Shape part and a pointer to it differs
// from the pointer to the object. The interface cast has to account for that.
struct Square : Shape, IDescribe {
  int Corners() const override { return 4; }
  std::string Describe() const override { return "square " + label; }
  double side = 1;
};
struct Tile : Square {
  int row = 0;
};

class ShapeTypes : public ::testing::Test {
 protected:
  void SetUp() override {
    Types::Register<IDescribe>("Test.IDescribe", "Test.Shapes");
    Types::Register<Shape>("Test.Shape", "Test.Shapes").Field("label", &Shape::label).Method("Corners", &Shape::Corners);
    // The interface is declared on Square alone; Tile has to get it through its base.
    Types::Register<Square, Shape>("Test.Square", "Test.Shapes").Field("side", &Square::side).Interface<IDescribe>();
    Types::Register<Tile, Square>("Test.Tile", "Test.Shapes").Field("row", &Tile::row);
  }
};

TEST_F(ShapeTypes, BaseChainsLeaveInterfacesApart) {
  const TypeInfo& tile = *Types::Find("Test.Tile", "Test.Shapes");
  const TypeInfo& shape = *Types::Of<Shape>();
  const TypeInfo& iface = *Types::Of<IDescribe>();
  EXPECT_EQ(tile.BaseType(), Types::Of<Square>());
  EXPECT_EQ(tile.BaseType()->BaseType(), &shape);
  EXPECT_EQ(shape.BaseType(), nullptr);
  EXPECT_TRUE(tile.IsA(shape));
  EXPECT_FALSE(shape.IsA(tile));
  // IsA follows the base chain only; interfaces are asked for with Implements.
  EXPECT_FALSE(tile.IsA(iface));  // an interface is no base
  EXPECT_TRUE(tile.Implements(iface.Class()));  // inherited from Square
  EXPECT_FALSE(shape.Implements(iface.Class()));
  // Interfaces lists what a type declares itself, so Tile's list is empty although it implements
  // IDescribe through Square.
  EXPECT_TRUE(tile.Interfaces().empty());
  ASSERT_EQ(Types::Of<Square>()->Interfaces().size(), 1u);

  Tile object;
  object.label = "t";
  auto* described = static_cast<IDescribe*>(tile.CastToInterface(&object, iface.Class()));
  ASSERT_NE(described, nullptr);
  EXPECT_EQ(described->Describe(), "square t");  // the cast adjusts past the Shape part
  // The cast goes by the type it is asked on. Shape has no such interface, so the result is null
  // even though the object is really a Tile.
  EXPECT_EQ(shape.CastToInterface(&object, iface.Class()), nullptr);
  // The run-time class is found through a const base pointer too.
  const Shape* asShape = &object;
  // Shape has virtual functions, which let the run-time class be read from the object: the answer
  // is Tile, with the address of the whole object.
  EXPECT_EQ(Classify(asShape).cls, &tile.Class());
  EXPECT_EQ(Classify(asShape).pointer, static_cast<const void*>(&object));
}

TEST_F(ShapeTypes, FactoriesMakeInstancesOfTheirClassOnly) {
  Value made = Types::Of<Tile>()->Create();
  ASSERT_NE(made.AsObject<Tile>(), nullptr);
  // The Tile can be taken out as its base Shape too, and the virtual call still reaches Square's
  // 4.
  EXPECT_EQ(made.AsObject<Shape>()->Corners(), 4);
  EXPECT_FALSE(Types::Of<IDescribe>()->CanCreate());  // abstract
  // Where no instance can be made the result is nil and no exception is thrown.
  EXPECT_TRUE(Types::Of<IDescribe>()->Create().IsNil());
  EXPECT_FALSE(Types::Of<Tile>()->IsComponent());
  EXPECT_EQ(Types::Of<Tile>()->NewComponent(), nullptr);
}

TEST_F(ShapeTypes, FieldsAndMethodsAreInheritedFromRegisteredBases) {
  const TypeInfo& tile = *Types::Of<Tile>();
  std::vector<std::string> names;
  for (const FieldInfo* f : tile.Fields()) names.push_back(f->Name());
  // Fields come base first: Shape's, then Square's, then Tile's own.
  EXPECT_EQ(names, (std::vector<std::string>{"label", "side", "row"}));
  ASSERT_NE(tile.FindField("label"), nullptr);
  EXPECT_EQ(tile.FindField("Label"), nullptr);
  EXPECT_EQ(tile.FindMethod("Missing"), nullptr);

  Tile object;
  tile.FindField("label")->Set(&object, Value("tile"));
  EXPECT_EQ(object.label, "tile");
  // Virtual methods called by name reach the override.
  EXPECT_EQ(tile.FindMethod("Corners")->Invoke(&object, {}).ToInt64(), 4);
  // A Shape that is no Tile is refused by a Tile field.
  Shape plain;
  // The target's class is checked before the field is touched; without that, row would be read
  // from beyond the end of a plain Shape.
  EXPECT_THROW(tile.FindField("row")->Get(&plain), ArgumentException);
}

// ---- fields ----

enum class Mode { Off = 0, On = 1, Auto = 2 };

// One field for each kind that a Value converts to. Most start out non-empty, so a set of nil that
// gives 0 or an empty string can be told from one that did nothing.
struct Record {
  std::int32_t i = 1;
  std::int64_t l = 1;
  std::uint8_t u8 = 1;
  char16_t c = u'x';
  float f = 1;
  double d = 1;
  bool b = false;
  std::string s = "old";
  Vector3 v{1, 1, 1};
  Mode mode = Mode::Off;
  std::vector<std::int32_t> list{9};
  std::map<std::string, std::int32_t> map;
  const std::int32_t fixed = 7;

  // Shared by all records and not reset by the fixture, so a test has to set it before reading it.
  static std::int32_t count;
  static const std::string kind;
};
std::int32_t Record::count = 0;
const std::string Record::kind = "record";

class RecordType : public ::testing::Test {
 protected:
  void SetUp() override {
    Types::Register<Record>("Test.Record", "Test.Records")
        .Field("i", &Record::i).Attribute("default", 5)
        .Field("l", &Record::l)
        .Field("u8", &Record::u8)
        .Field("c", &Record::c)
        .Field("f", &Record::f)
        .Field("d", &Record::d)
        .Field("b", &Record::b)
        .Field("s", &Record::s)
        .Field("v", &Record::v)
        .Field("mode", &Record::mode)
        .Field("list", &Record::list)
        .Field("map", &Record::map)
        .Field("fixed", &Record::fixed)
        .StaticField("count", &Record::count)
        .StaticField("kind", &Record::kind);
  }
  // Valid only after SetUp, because Of gives null for a type that is not registered.
  const TypeInfo& type() const { return *Types::Of<Record>(); }
};

TEST_F(RecordType, SetConvertsBetweenNumericKindsAndRefusesOtherKinds) {
  struct Case {
    const char* field;
    Value value;
    Value expected;  // nil: the set raises InvalidCastException and the field keeps its value
  };
  // A number is accepted when the field can hold it: 7.0 goes into an Int32, while 2.5 would lose
  // its fraction and 1 << 40 is out of range. The same goes for 256 in a byte and 70000 in a
  // 16-bit character. Text and booleans are not turned into numbers. Lists and maps convert
  // element by element, so one bad element refuses the whole value.
  const Case cases[] = {
      {"i", Value(std::int16_t{7}), Value(7)},
      {"i", Value(7.0), Value(7)},
      {"i", Value(u'A'), Value(65)},
      {"i", Value(), Value(0)},  // nil sets the type's empty value
      {"i", Value(2.5), Value()},
      {"i", Value(std::int64_t{1} << 40), Value()},
      {"i", Value("5"), Value()},
      {"i", Value(true), Value()},
      {"l", Value(std::uint64_t{0xFFFFFFFFFFFFFFFFull}), Value()},
      {"l", Value(-9.0e15), Value(std::int64_t{-9000000000000000})},
      {"l", Value(9.3e18), Value()},  // beyond Int64
      {"u8", Value(255), Value(std::uint8_t{255})},
      {"u8", Value(-1), Value()},
      {"u8", Value(256), Value()},
      {"c", Value(66), Value(u'B')},
      {"c", Value(70000), Value()},
      {"f", Value(3), Value(3.0f)},
      {"f", Value(0.25), Value(0.25f)},
      {"f", Value("1"), Value()},
      {"d", Value(0.5f), Value(0.5)},
      {"d", Value(std::uint64_t{1} << 60), Value(1152921504606846976.0)},
      {"b", Value(true), Value(true)},
      {"b", Value(1), Value()},
      {"s", Value("new"), Value("new")},
      {"s", Value(5), Value()},
      {"s", Value(), Value("")},
      {"v", Value(Vector3{1, 2, 3}), Value(Vector3{1, 2, 3})},
      {"v", Value(Vector2{1, 2}), Value()},
      {"mode", Value(2), Value(2)},
      {"mode", Value(std::int64_t{1} << 33), Value()},
      {"list", Value(Value::List{1, 2.0}), Value(Value::List{1, 2})},
      {"list", Value(Value::List{1, "x"}), Value()},
      {"list", Value(1), Value()},
      {"map", Value(Value::Map{{Value("a"), Value(1)}}), Value(Value::Map{{Value("a"), Value(1)}})},
      {"map", Value(Value::Map{{Value(1), Value(1)}}), Value()},
  };
  for (const Case& c : cases) {
    // A fresh record for each row, so no case sees what an earlier one stored.
    Record record;
    const FieldInfo& field = *type().FindField(c.field);
    const Value before = field.Get(&record);
    SCOPED_TRACE(std::string(c.field) + " <- " + KindName(c.value.Kind()) + " " + c.value.ToText());
    // Nil marks a refusal here. Rows that set nil successfully therefore expect the empty value,
    // such as 0, and not nil.
    if (c.expected.IsNil()) {
      try {
        field.Set(&record, c.value);
        ADD_FAILURE() << "no exception";
      } catch (const InvalidCastException& e) {
        // The message must name the type and the field, such as Test.Record.i, so that a bad set
        // can be traced.
        EXPECT_NE(e.Message().find(std::string("Test.Record.") + c.field), std::string::npos) << e.Message();
      }
      EXPECT_EQ(field.Get(&record), before);
    } else {
      field.Set(&record, c.value);
      EXPECT_EQ(field.Get(&record), c.expected);
    }
  }
}

TEST_F(RecordType, GetsKeepTheDeclaredKind) {
  Record record;
  record.mode = Mode::Auto;
  EXPECT_EQ(type().FindField("u8")->Get(&record).Kind(), ValueKind::UInt8);
  EXPECT_EQ(type().FindField("c")->Get(&record).Kind(), ValueKind::Char);
  // Enums read back as plain Int32 numbers, so Auto gives 2.
  EXPECT_EQ(type().FindField("mode")->Get(&record).Kind(), ValueKind::Int32);
  EXPECT_EQ(type().FindField("mode")->Get(&record), Value(2));
  EXPECT_EQ(type().FindField("list")->Get(&record), Value(Value::List{9}));
}

TEST_F(RecordType, TargetsAreCheckedBeforeAnyAccess) {
  const FieldInfo& i = *type().FindField("i");
  Record record;
  // Each kind of wrong target has its own exception: none at all, a value that is no object, an
  // object that is null, and an object of another class.
  EXPECT_THROW(i.Get(), ArgumentNullException);
  EXPECT_THROW(i.Set(Target(), Value(1)), ArgumentNullException);
  EXPECT_THROW(i.Get(Value(5)), InvalidCastException);  // not an object
  EXPECT_THROW(i.Get(Value(BoxUnowned<Record>(nullptr))), MissingReferenceException);
  Square other;
  EXPECT_THROW(i.Get(&other), ArgumentException);
  // An object Value reaches the same record as its pointer.
  i.Set(Value(BoxUnowned(&record)), Value(42));
  EXPECT_EQ(record.i, 42);
  EXPECT_TRUE(type().FindField("fixed")->IsReadOnly());
  EXPECT_EQ(type().FindField("fixed")->Get(&record), Value(7));
  // A const member can be read but not written, and the attempt is refused even though the value
  // has the right kind.
  EXPECT_THROW(type().FindField("fixed")->Set(&record, Value(8)), InvalidOperationException);
}

TEST_F(RecordType, StaticFieldsNeedNoTarget) {
  const FieldInfo& count = *type().FindField("count");
  EXPECT_TRUE(count.IsStatic());
  EXPECT_FALSE(type().FindField("i")->IsStatic());
  // The braces stand for an empty target, which an instance field would refuse.
  count.Set({}, Value(std::int16_t{12}));
  EXPECT_EQ(Record::count, 12);
  EXPECT_EQ(count.Get(), Value(12));
  Record record;
  count.Set(&record, Value(3.0));  // a target is ignored
  EXPECT_EQ(Record::count, 3);
  // Having no target does not relax the conversion rules; text is still refused.
  EXPECT_THROW(count.Set({}, Value("x")), InvalidCastException);
  EXPECT_EQ(type().FindField("kind")->Get().AsString(), "record");
  EXPECT_TRUE(type().FindField("kind")->IsReadOnly());
}

TEST_F(RecordType, AttributesStayWithTheirField) {
  ASSERT_NE(type().FindField("i")->Attribute("default"), nullptr);
  // An attribute belongs to the field registered just before it in the chain. The field after it
  // has none, and a missing attribute gives null.
  EXPECT_EQ(*type().FindField("i")->Attribute("default"), Value(5));
  EXPECT_EQ(type().FindField("l")->Attribute("default"), nullptr);
  EXPECT_EQ(type().FindField("i")->Attribute("other"), nullptr);
}

// ---- declared types: list and map descriptors ----

struct Message {
  virtual ~Message() = default;
};
struct Inner : Message {
  std::int32_t id = 0;
};
// Covers the shapes a declared type can take: typed lists, a map with lists inside, shared objects
// alone and in a list, and containers that hold anything.
struct Outer : Message {
  std::vector<std::int32_t> ids;
  std::vector<std::string> names;
  std::map<std::string, std::vector<Vector3>> paths;
  std::vector<std::shared_ptr<Inner>> children;
  std::shared_ptr<Inner> child;
  Value::List anything;
  Value::Map table;
  Mode mode = Mode::Off;
};

class MessageTypes : public ::testing::Test {
 protected:
  void SetUp() override {
    Types::Register<Message>("Test.Message", "Test.Messages");
    Types::Register<Inner, Message>("Test.Inner", "Test.Messages").Field("id", &Inner::id);
    Types::Register<Outer, Message>("Test.Outer", "Test.Messages")
        .Field("ids", &Outer::ids)
        .Field("names", &Outer::names)
        .Field("paths", &Outer::paths)
        .Field("children", &Outer::children)
        .Field("child", &Outer::child)
        .Field("anything", &Outer::anything)
        .Field("table", &Outer::table)
        .Field("mode", &Outer::mode);
  }
};

TEST_F(MessageTypes, FieldsDescribeTheirElementKeyAndValueTypes) {
  const TypeInfo& outer = *Types::Of<Outer>();
  // The plain Int32 descriptor is filled in by hand, so the expected values do not rest wholly on
  // the Of function being tested elsewhere in the table.
  TypeDesc int32;
  int32.kind = ValueKind::Int32;
  TypeDesc inner;
  inner.kind = ValueKind::Object;
  // An object descriptor also names its class; the kind alone would not tell Inner from Outer.
  inner.cls = &Types::Of<Inner>()->Class();
  struct Case {
    const char* field;
    TypeDesc expected;
    const char* name;
  };
  // A shared pointer is described as the object it points to, and an enum as Int32. Names are
  // built from the inside out, using the registered name for classes.
  const Case cases[] = {
      {"ids", TypeDesc::ListOf(int32), "List<Int32>"},
      {"names", TypeDesc::ListOf(TypeDesc::Of<std::string>()), "List<String>"},
      {"paths", TypeDesc::MapOf(TypeDesc::Of<std::string>(), TypeDesc::ListOf(TypeDesc::Of<Vector3>())),
       "Map<String, List<Vector3>>"},
      {"children", TypeDesc::ListOf(inner), "List<Test.Inner>"},
      {"child", inner, "Test.Inner"},
      {"anything", TypeDesc::ListOf(TypeDesc::Any()), "List<Any>"},
      {"table", TypeDesc::MapOf(TypeDesc::Any(), TypeDesc::Any()), "Map<Any, Any>"},
      {"mode", int32, "Int32"},
  };
  for (const Case& c : cases) {
    const TypeDesc& type = outer.FindField(c.field)->Type();
    EXPECT_EQ(type, c.expected) << c.field;
    EXPECT_EQ(type.Name(), c.name) << c.field;
  }
  // Descriptors nest: the map's value is a list, and that list's element is a Vector3.
  EXPECT_EQ(outer.FindField("paths")->Type().MapValue().Element().kind, ValueKind::Vector3);
  // Asking a number for its element gives the descriptor for anything and does not fail.
  EXPECT_TRUE(int32.Element().any);  // not a list
}

TEST_F(MessageTypes, NestedObjectsMadeByTheFactoryAreStoredShared) {
  const TypeInfo& inner = *Types::Of<Inner>();
  const TypeInfo& outer = *Types::Of<Outer>();
  Outer message;
  // The Value from the factory owns its object jointly, so the shared_ptr fields below can hold
  // the same object and not a copy.
  Value child = inner.Create();
  inner.FindField("id")->Set(child, Value(7));
  outer.FindField("child")->Set(&message, child);
  // The list holds the same child again and a nil, which becomes a null pointer.
  outer.FindField("children")->Set(&message, Value(Value::List{child, Value()}));
  ASSERT_NE(message.child, nullptr);
  EXPECT_EQ(message.child->id, 7);
  ASSERT_EQ(message.children.size(), 2u);
  // Compares pointers: both places share one Inner.
  EXPECT_EQ(message.children[0], message.child);
  EXPECT_EQ(message.children[1], nullptr);
  EXPECT_EQ(outer.FindField("child")->Get(&message), child);  // same object
  // An object that is no Inner, or one the Value does not own, is refused.
  EXPECT_THROW(outer.FindField("child")->Set(&message, outer.Create()), InvalidCastException);
  Inner unowned;
  // The box only points at a local variable. A shared_ptr field must own what it holds, so this is
  // refused although the class is right.
  EXPECT_THROW(outer.FindField("child")->Set(&message, Value(BoxUnowned(&unowned))), InvalidCastException);
}

// ---- methods ----

struct Counter {
  std::int32_t total = 0;
  // The result adds the label's length, so one number shows that both arguments arrived, while
  // total grows by n alone.
  std::int32_t Add(std::int32_t n, const std::string& label) {
    total += n;
    return total + static_cast<std::int32_t>(label.size());
  }
  double Half() const { return total / 2.0; }
  void Reset() { total = 0; }
  static std::string Join(std::string a, std::int64_t b) { return a + std::to_string(b); }
};

class CounterType : public ::testing::Test {
 protected:
  void SetUp() override {
    Types::Register<Counter>("Test.Counter", "Test.Methods")
        .Method("Add", &Counter::Add)
        .Method("Half", &Counter::Half)
        .Method("Reset", &Counter::Reset)
        .StaticMethod("Join", &Counter::Join);
  }
  const TypeInfo& type() const { return *Types::Of<Counter>(); }
};

TEST_F(CounterType, MethodsReportParameterAndReturnTypes) {
  const MethodInfo& add = *type().FindMethod("Add");
  ASSERT_EQ(add.Parameters().size(), 2u);
  EXPECT_EQ(add.Parameters()[0].type.Name(), "Int32");
  EXPECT_EQ(add.Parameters()[1].type.Name(), "String");
  // Registration gives no default values by itself; a parameter without one has to be passed.
  EXPECT_FALSE(add.Parameters()[1].defaultValue.has_value());
  EXPECT_EQ(add.ReturnType().Name(), "Int32");
  // A method that returns void reports a default-made descriptor.
  EXPECT_EQ(type().FindMethod("Reset")->ReturnType(), TypeDesc());
  EXPECT_TRUE(type().FindMethod("Join")->IsStatic());
  EXPECT_EQ(type().FindMethod("Join")->Parameters()[1].type.kind, ValueKind::Int64);
}

TEST_F(CounterType, CallsByNameConvertTheirArguments) {
  Counter counter;
  const MethodInfo& add = *type().FindMethod("Add");
  // total becomes 3 and the label adds 2, giving 5. The next call adds 2 to total and nothing for
  // its label, which gives 5 again.
  EXPECT_EQ(add.Invoke(&counter, {Value(std::int16_t{3}), Value("ab")}), Value(5));
  EXPECT_EQ(add.Invoke(&counter, {Value(2.0), Value("")}), Value(5));
  EXPECT_EQ(type().FindMethod("Half")->Invoke(&counter, {}), Value(2.5));
  // Arguments follow the same rules as fields: 2.0 was taken as an Int32, 2.5 is refused.
  EXPECT_THROW(add.Invoke(&counter, {Value(2.5), Value("")}), InvalidCastException);
  EXPECT_THROW(add.Invoke(&counter, {Value(1)}), ArgumentException);
  EXPECT_THROW(add.Invoke(Target(), {Value(1), Value("")}), ArgumentNullException);
  // total is still 5, so none of the refused calls reached the method's body.
  EXPECT_EQ(counter.total, 5);
  // The small integer is widened to the Int64 parameter and printed as a number, not as a
  // character.
  EXPECT_EQ(type().FindMethod("Join")->Invoke({}, {Value("n"), Value(std::uint8_t{4})}).AsString(), "n4");
  type().FindMethod("Reset")->Invoke(&counter, {});
  EXPECT_EQ(counter.total, 0);
}

TEST_F(CounterType, BoundMethodsAreCallablesEqualToTheirDirectForm) {
  auto counter = std::make_shared<Counter>();
  // The box shares ownership, so bound methods can refer to the counter through it.
  Value::ObjectPtr owner = BoxShared(counter);
  Callable bound = type().FindMethod("Add")->Bind(owner);
  Callable direct = Callable::Method(owner, &Counter::Add, "Add");
  // Two callables are equal when they mean the same method on the same object, whichever way they
  // were made.
  EXPECT_EQ(bound, direct);
  // total goes from 0 to 1, and the label adds 2.
  EXPECT_EQ(direct.Invoke({Value(1), Value("ab")}), Value(3));  // a const& parameter reads a live copy
  // The same method on another Counter is not equal.
  EXPECT_FALSE(bound == type().FindMethod("Add")->Bind(BoxShared(std::make_shared<Counter>())));
  bound.WithDefaults({Value("xyz")});
  // The default fills the missing last argument. Both callables act on one counter, so total goes
  // from 1 to 2 and the three letters make it 5.
  EXPECT_EQ(bound.Invoke({Value(1)}), Value(5));
  EXPECT_EQ(bound.OwnerTypeName(), "Test.Counter");
  EXPECT_EQ(bound.Describe(), "Test.Counter.Add");
  EXPECT_EQ(type().FindMethod("Join")->Bind().Invoke({Value("a"), Value(1)}).AsString(), "a1");
  // An instance method can't be bound without an owner, while the static one above can.
  EXPECT_THROW(type().FindMethod("Add")->Bind(), ArgumentNullException);
}

}  // namespace
}  // namespace kova::platform

// ---- optional and pair fields, and a field's storage ----

namespace kova::platform {
namespace {

struct Holder {
  std::optional<std::vector<int>> maybe;
  std::pair<int, std::string> pair;
  int value = 0;
  int Value() const { return value; }
};

TEST(FieldStorage, OptionalAndPairFieldsConvertAndFieldsGiveTheirStorage) {
  // Registered without a group, so the type goes into the default one.
  Types::Register<Holder>("Test.Storage.Holder")
      .Field("maybe", &Holder::maybe)
      .Field("pair", &Holder::pair)
      .Property("Value", &Holder::Value);
  const TypeInfo* type = Types::Of<Holder>();
  Holder h;
  const FieldInfo* maybe = type->FindField("maybe");
  const FieldInfo* pair = type->FindField("pair");
  EXPECT_TRUE(maybe->Get(&h).IsNil()) << "none is nil";
  maybe->Set(&h, Value(Value::List{1, 2}));
  EXPECT_EQ(h.maybe, (std::vector<int>{1, 2}));
  // Nil empties the optional; it does not store an empty list in it.
  maybe->Set(&h, Value());
  EXPECT_FALSE(h.maybe.has_value());
  // The optional does not show in the declared type, which is that of the list inside.
  EXPECT_EQ(maybe->Type(), TypeDesc::ListOf(TypeDesc::Of<int>()));
  // A pair travels as a list of exactly two elements, each converted to its own side. A list of
  // one is refused below.
  pair->Set(&h, Value(Value::List{3, "three"}));
  EXPECT_EQ(h.pair, (std::pair<int, std::string>{3, "three"}));
  EXPECT_EQ(pair->Get(&h), Value(Value::List{3, "three"}));
  EXPECT_THROW(pair->Set(&h, Value(Value::List{3})), InvalidCastException);
  EXPECT_EQ(pair->StorageType(), std::type_index(typeid(std::pair<int, std::string>)));
  // The address of the member itself, whose C++ type is the one StorageType reports.
  EXPECT_EQ(pair->Storage(&h), &h.pair);
  // A property's value comes from calling a getter, so there is no member to point to and Storage
  // gives null.
  EXPECT_FALSE(type->FindField("Value")->HasStorage());
  EXPECT_EQ(type->FindField("Value")->Storage(&h), nullptr);
}

}  // namespace
}  // namespace kova::platform
