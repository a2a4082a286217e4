/*
 * Turns JSON templates and live objects into new object trees and checks the fields, references
 * and errors that come out. SetUp registers the two component types with reflection, which ties
 * the type and field names in the JSON to C++ members. Template::Parse then checks a text against
 * those registrations, and Instantiate builds a tree from the result; given a live object instead,
 * Instantiate clones it. Registration has to come before parsing, since an unknown type name is
 * refused.
 */
#include <gtest/gtest.h>

#include "platform/reflection.h"
#include "platform/testing.h"

namespace kova::platform {
namespace {

// A component whose Awake records what its fields held when it woke.
class Gauge : public Behaviour {
 public:
  int level = 1;
  std::string label;
  Vector3 offset;
  std::vector<int> marks;
  GameObject* target = nullptr;
  Gauge* peer = nullptr;
  // Not registered as a field, so it shows what Awake saw: -1 means Awake has not run, 1 that it
  // ran with the default level, 7 that the template's value was already in place.
  int levelAtAwake = -1;

 protected:
  void Awake() override { levelAtAwake = level; }
};

// A component that keeps its references as weak handles.
class Dial : public Behaviour {
 public:
  Ref<Gauge> gauge;
  std::vector<Ref<GameObject>> marks;
};

class TemplateTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // These strings are the names used in the JSON below; a field left out here would be dropped
    // from a template with a warning.
    Types::Register<Gauge, Behaviour>("Test.Gauge")
        .Field("level", &Gauge::level)
        .Field("label", &Gauge::label)
        .Field("offset", &Gauge::offset)
        .Field("marks", &Gauge::marks)
        .Field("target", &Gauge::target)
        .Field("peer", &Gauge::peer);
    Types::Register<Dial, Behaviour>("Test.Dial").Field("gauge", &Dial::gauge).Field("marks", &Dial::marks);
  }

  int RootCount() { return SceneManager::GetActiveScene().rootCount(); }
};

// A "$ref" is a path that starts with the root's own name. Both references point at objects
// described further down, and Bar is inactive, so neither order nor activity may stop them from
// resolving. The peer field wants a Gauge, so its path to Fill yields the component on that
// object.
constexpr const char* kPanel = R"({
  "name": "Panel", "layer": 5,
  "transform": { "localPosition": [1, 2, 3], "localScale": [2, 2, 2] },
  "components": [ { "type": "Test.Gauge", "fields": {
      "level": 7, "label": "hp", "offset": [0.5, 0, -1], "marks": [1, 2, 3],
      "target": { "$ref": "Panel/Bar" }, "peer": { "$ref": "Panel/Bar/Fill" } } } ],
  "children": [ { "name": "Bar", "active": false,
                  "children": [ { "name": "Fill", "components": [ { "type": "Test.Gauge" } ] } ] } ]
})";

TEST_F(TemplateTest, InstantiateBuildsTheTreeWithFieldsSetBeforeAwake) {
  Template* panel = Template::Parse(kPanel, "panel.json");
  GameObject* root = Instantiate(*panel);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "Panel");
  EXPECT_EQ(root->layer(), 5);
  EXPECT_EQ(root->transform()->localPosition(), (Vector3{1, 2, 3}));
  auto* gauge = root->GetComponent<Gauge>();
  ASSERT_NE(gauge, nullptr);
  EXPECT_EQ(gauge->levelAtAwake, 7);
  EXPECT_EQ(gauge->label, "hp");
  EXPECT_EQ(gauge->offset, (Vector3{0.5f, 0, -1}));
  EXPECT_EQ(gauge->marks, (std::vector<int>{1, 2, 3}));
  // Unlike a "$ref", a path given to Find starts below the transform it is called on, so "Panel"
  // is left out.
  GameObject* bar = root->transform()->Find("Bar")->gameObject();
  EXPECT_EQ(gauge->target, bar);
  EXPECT_FALSE(bar->activeSelf());
  EXPECT_EQ(gauge->peer, bar->transform()->Find("Fill")->gameObject()->GetComponent<Gauge>());
}

TEST_F(TemplateTest, TwoInstancesAreIndependent) {
  Template* panel = Template::Parse(kPanel, "panel.json");
  GameObject* first = Instantiate(*panel);
  // The second instance is placed under the first, yet moving the first to (9, 9, 9) must leave
  // its local position at (1, 2, 3).
  GameObject* second = Instantiate(*panel, first->transform());
  first->GetComponent<Gauge>()->level = 99;
  first->transform()->SetLocalPosition({9, 9, 9});
  EXPECT_EQ(second->GetComponent<Gauge>()->level, 7);
  EXPECT_EQ(second->transform()->localPosition(), (Vector3{1, 2, 3}));
  EXPECT_EQ(second->transform()->parent(), first->transform());
  // Each instance refers to its own Bar, not to one shared through the template.
  EXPECT_NE(second->GetComponent<Gauge>()->target, first->GetComponent<Gauge>()->target);
}

TEST_F(TemplateTest, CloningALiveTreeRemapsInnerReferencesAndKeepsOuterOnes) {
  GameObject* outside = GameObject::Create("Outside");
  GameObject* root = Instantiate(*Template::Parse(kPanel, "panel.json"));
  auto* gauge = root->GetComponent<Gauge>();
  gauge->level = 3;
  GameObject* fill = root->transform()->Find("Bar/Fill")->gameObject();
  // Fill now points outside the tree about to be cloned, while the root's target, Bar, lies inside
  // it. The two cases must be treated differently.
  fill->GetComponent<Gauge>()->target = outside;

  GameObject* clone = Instantiate(*root);
  // Clones of live objects get this suffix; instances of a template keep the plain name.
  EXPECT_EQ(clone->name(), "Panel(Clone)");
  auto* cloned = clone->GetComponent<Gauge>();
  EXPECT_EQ(cloned->level, 3);
  // The source woke with 7 and was changed to 3 later, so 3 shows that the clone ran its own Awake
  // after the fields were copied.
  EXPECT_EQ(cloned->levelAtAwake, 3);
  EXPECT_EQ(cloned->target, clone->transform()->Find("Bar")->gameObject());
  EXPECT_EQ(clone->transform()->Find("Bar/Fill")->gameObject()->GetComponent<Gauge>()->target, outside);
  // Changing the source's list after cloning must not reach the clone, which still has three
  // marks.
  gauge->marks.push_back(4);
  EXPECT_EQ(cloned->marks.size(), 3u);
}

TEST_F(TemplateTest, RefFieldsAreSetByTemplatesRemappedByClonesAndNeverDangle) {
  // The same path "Dial/Needle" serves two field types: a Ref to Gauge receives the component, a
  // Ref to GameObject the object. The path "Dial" shows that the root can refer to itself.
  constexpr const char* kDial = R"({ "name": "Dial",
    "components": [ { "type": "Test.Dial", "fields": { "gauge": { "$ref": "Dial/Needle" },
                                                        "marks": [ { "$ref": "Dial/Needle" }, { "$ref": "Dial" } ] } } ],
    "children": [ { "name": "Needle", "components": [ { "type": "Test.Gauge" } ] } ] })";
  GameObject* root = Instantiate(*Template::Parse(kDial, "dial.json"));
  auto* dial = root->GetComponent<Dial>();
  GameObject* needle = root->transform()->Find("Needle")->gameObject();
  EXPECT_EQ(dial->gauge.Get(), needle->GetComponent<Gauge>());
  ASSERT_EQ(dial->marks.size(), 2u);
  EXPECT_EQ(dial->marks[0].Get(), needle);
  EXPECT_EQ(dial->marks[1].Get(), root);

  GameObject* clone = Instantiate(*root);
  auto* cloned = clone->GetComponent<Dial>();
  EXPECT_EQ(cloned->gauge.Get(), clone->transform()->Find("Needle")->gameObject()->GetComponent<Gauge>());
  EXPECT_EQ(cloned->marks[1].Get(), clone);

  // Weak handles read as null right after the immediate destroy, without a frame in between.
  Object::DestroyImmediate(needle);
  EXPECT_EQ(dial->gauge.Get(), nullptr);
  EXPECT_EQ(dial->marks[0].Get(), nullptr);
}

TEST_F(TemplateTest, BadTemplatesNameTheFileAndTheElement) {
  struct Case {
    const char* json;
    const char* expected;  // part of the message
  };
  // Each text should be refused by Parse itself, before anything is instantiated. The expected
  // part pins down the element: in [1, "x"] the second entry is wrong, so the message must say
  // marks[1], counting from zero.
  const Case cases[] = {
      {"{ not json", "broken.json"},
      {R"({"components": []})", "no \"name\""},
      {R"({"name": "A", "components": [{"type": "Test.Missing"}]})", "unknown component type 'Test.Missing'"},
      {R"({"name": "A", "components": [{"type": "Test.Gauge", "fields": {"level": "high"}}]})", "level: \"high\" is no Int32"},
      {R"({"name": "A", "components": [{"type": "Test.Gauge", "fields": {"offset": [1, 2]}}]})", "is no Vector3"},
      {R"({"name": "A", "components": [{"type": "Test.Gauge", "fields": {"marks": [1, "x"]}}]})", "marks[1]"},
      {R"({"name": "A", "components": [{"type": "Test.Gauge", "fields": {"label": {"$ref": "A"}}}]})", "a reference"},
      {R"({"name": "A", "components": [{"type": "Test.Gauge", "fields": {"target": {"$asset": "x"}}}]})",
       "an asset where"},
      {R"({"name": "A", "layer": "UI"})", "\"layer\""},
      {R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Test.Gauge",
          "fields": {"target": {"$ref": "A/C"}}}]}]})", "reference to 'A/C'"},
      {R"({"name": "A", "components": [{"type": "Transform"}]})", "is a transform"},
  };
  for (const auto& c : cases) {
    try {
      Template::Parse(c.json, "broken.json");
      // Reached only when Parse accepts the text. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const FormatException& e) {
      EXPECT_NE(std::string(e.Message()).find("broken.json"), std::string::npos) << e.Message();
      EXPECT_NE(std::string(e.Message()).find(c.expected), std::string::npos) << e.Message();
    }
  }
}

TEST_F(TemplateTest, AFieldTheTypeDoesNotHaveIsDroppedWithOneWarning) {
  // Empties the recent messages so that the count below covers this parse alone.
  Console::ClearRecent();
  Template* old = Template::Parse(R"({"name": "A", "components": [{"type": "Test.Gauge",
      "fields": {"speed": 1, "level": 3, "colour": "red"}}]})", "old.json");
  std::vector<std::string> warnings;
  for (const auto& entry : Console::Recent()) {
    if (entry.type == LogType::Warning) warnings.push_back(entry.text);
  }
  // One warning for each unknown field, in document order; level is known and causes none.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("old.json"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("has no field 'speed'"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("has no field 'colour'"), std::string::npos) << warnings[1];
  // The unknown field is removed from the stored document too, not merely skipped when fields are
  // set.
  EXPECT_FALSE(old->Document()["components"][0]["fields"].contains("speed"));
  GameObject* made = Instantiate(*old);
  EXPECT_EQ(made->GetComponent<Gauge>()->level, 3);
}

TEST_F(TemplateTest, AFieldThatDoesNotConvertLeavesNothingBehind) {
  // A whole number out of the field's range passes the check and fails when it is set.
  Template* bad = Template::Parse(R"({"name": "A", "children": [{"name": "B",
      "components": [{"type": "Test.Gauge", "fields": {"level": 1e12}}]}]})", "bad.json");
  // Taken before the attempt, so a half-built root left behind would show as a higher count. 1e12
  // is far above the 32-bit maximum of 2147483647, which is what makes setting the field fail.
  const int before = RootCount();
  EXPECT_THROW(Instantiate(*bad), FormatException);
  EXPECT_EQ(RootCount(), before);
  // The root count cannot reveal a stray B, which is a child in the template, so it is looked up
  // by name, inactive objects included.
  EXPECT_EQ(GameObject::FindIncludingInactive("B"), nullptr);
}

}  // namespace
}  // namespace kova::platform
