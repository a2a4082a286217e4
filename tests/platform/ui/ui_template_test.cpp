// Templates and clones of UI trees: every registered UI type, built in code with values other
// than its defaults, saved as a template, loaded back with its bundle's assets and cloned,
// compares equal field by field; a packed bundle's screen template loads into visible,
// correctly sized widgets; named assets that are missing or destroyed leave their field empty.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "platform/app.h"
#include "platform/bundles.h"
#include "platform/reflection.h"
#include "platform/reflection/components_by_name.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "tests/platform/bundles/bundle_samples.h"

namespace kova::platform {
namespace {

using testing::WriteFile;

// The assets of the sample bundle, as the bundle hands them out.
struct Assets {
  // Both sprites are cut from one atlas sheet; the other three assets have a file each. The tests
  // compare by pointer, so a loaded widget has to refer to these very objects.
  Sprite* frame = nullptr;
  Sprite* icon = nullptr;
  Texture2D* bg = nullptr;
  Font* title = nullptr;
  Material* glow = nullptr;
};

// The reference resolution equals the screen size the fixture sets, so sizes in the document can
// be compared directly with the laid-out rects. References come in two forms: a plain asset name,
// and an atlas name together with one of its sprites. Icon comes after Back among the children,
// and the hit test relies on Icon being on top.
constexpr const char* kScreen = R"({ "name": "Screen",
  "transform": { "type": "RectTransform" },
  "components": [ { "type": "Canvas", "fields": { "sortingOrder": 3 } },
                  { "type": "CanvasScaler", "fields": { "uiScaleMode": 1, "referenceResolution": [1334, 750],
                                                        "matchWidthOrHeight": 1 } },
                  { "type": "GraphicRaycaster" } ],
  "children": [
    { "name": "Back", "transform": { "type": "RectTransform", "fields": { "anchorMin": [0, 0],
                                     "anchorMax": [1, 1], "sizeDelta": [-40, -40] } },
      "components": [ { "type": "RawImage", "fields": { "texture": { "$asset": "bg" },
                                                        "uvRect": [0, 0, 0.5, 1] } } ] },
    { "name": "Icon", "transform": { "type": "RectTransform", "fields": { "sizeDelta": [20, 10],
                                     "anchoredPosition": [-100, 50] } },
      "components": [ { "type": "Image", "fields": {
          "sprite": { "$asset": "ui_common", "sprite": "icon" }, "color": [1, 0.5, 0.5, 1] } } ] },
    { "name": "Title", "transform": { "type": "RectTransform", "fields": { "sizeDelta": [300, 40] } },
      "components": [ { "type": "Text", "fields": { "text": "开始", "font": { "$asset": "title" },
                                                    "fontSize": 28, "material": { "$asset": "glow" } } } ] } ] })";

class UiTemplateTest : public testing::BundleFixture {
 protected:
  void SetUp() override {
    BundleFixture::SetUp();
    Screen::Reset();
    Screen::SetSize(1334, 750);
    // The source files have to be on disk before Pack reads them, and the bundle can be loaded
    // only after that. The folder UI/Kit comes out as the bundle ui/kit.ab, in lower case.
    const auto tree = temp_ / "tree";
    WriteFile(tree / "UI/Kit/Screen.template.json", kScreen);
    WriteFile(tree / "UI/Kit/sheet.png", testing::EncodePng(64, 32, testing::PatternPixels(64, 32)));
    // The icon is cut 20 by 10, the same as the Icon rect in the screen template, so the size the
    // image prefers and its actual size can be checked against one number.
    WriteFile(tree / "UI/Kit/ui_common.atlas.json", R"({"texture": "sheet.png", "sprites": [
        {"name": "frame", "rect": [0, 0, 16, 16], "border": [4, 4, 4, 4]},
        {"name": "icon", "rect": [16, 0, 20, 10]}]})");
    WriteFile(tree / "UI/Kit/bg.png", testing::EncodePng(8, 4, testing::PatternPixels(8, 4)));
    WriteFile(tree / "UI/Kit/title.font.json", R"({"size": 20, "ascent": 16, "lineHeight": 24})");
    WriteFile(tree / "UI/Kit/glow.material.json", R"({"shader": "UI/Default", "properties": {"_Strength": 2}})");
    BundlePacker::Pack(tree, folders_.shipped);
    bundle_ = AssetBundle::LoadFromFile((folders_.shipped / "ui/kit.ab").string());
    ASSERT_NE(bundle_, nullptr);
    // The order must be that of the struct's fields. The compiler would reject mixed-up types, but
    // not frame and icon swapped, as both are sprites.
    assets_ = {bundle_->LoadAsset<Sprite>("frame"), bundle_->LoadAsset<Sprite>("icon"),
               bundle_->LoadAsset<Texture2D>("bg"), bundle_->LoadAsset<Font>("title"),
               bundle_->LoadAsset<Material>("glow")};
    ASSERT_NE(assets_.glow, nullptr);
  }
  void TearDown() override {
    BundleFixture::TearDown();
    // The screen size is shared by the whole process, so it is put back for whichever test runs
    // next.
    Screen::Reset();
  }

  // Loads a template document as the bundle would, resolving its assets in the bundle.
  Template* Load(const Json& document) {
    // A sprite is looked up by its own name alone, so for ui_common/icon only "icon" is asked for.
    // Other assets are looked up by name and by the class the field wants. The bundle has to hand
    // out the same objects as in SetUp, or the pointers in the saved and the loaded tree would
    // differ.
    const Template::AssetResolver resolve = [this](const TemplateAssetReference& asset) -> Object* {
      if (!asset.sprite.empty()) return bundle_->LoadAsset<Sprite>(asset.sprite);
      return bundle_->LoadAsset(asset.asset, *asset.cls);
    };
    // The document is written out as text and parsed again, so the round trip covers the stored
    // form and not just the tree in memory.
    return Template::Parse(document.dump(), "saved.json", resolve);
  }

  AssetBundle* bundle_ = nullptr;
  Assets assets_;
};

// A null parent leaves the rect as a root; the round-trip test makes its screens that way.
RectTransform* NewRect(const std::string& name, Transform* parent) {
  auto* rect = GameObject::Create(name)->AddComponent<RectTransform>();
  rect->SetParent(parent, false);
  return rect;
}

// A rect with every value off its default.
RectTransform* Widget(Transform* parent) {
  RectTransform* rect = NewRect("Widget", parent);
  // The RectTransform row returns this rect as it is, so each of that type's own registered fields
  // has to get a non-default value here. A field registered later needs a line of its own, or the
  // row fails.
  rect->SetAnchorMin({0.1f, 0.2f});
  rect->SetAnchorMax({0.6f, 0.9f});
  rect->SetPivot({0, 1});
  rect->SetSizeDelta({-12, 30});
  rect->SetAnchoredPosition({7, -9});
  rect->SetLocalEulerAngles({0, 0, 15});
  rect->SetLocalScale({2, 2, 1});
  return rect;
}

// Shared by the rows for graphics, so that the inherited fields carry unusual values there too and
// a loss in a derived type shows in the comparison.
void SetGraphic(Graphic& g, Material* material) {
  g.SetColor({0.2f, 0.4f, 0.6f, 0.8f});
  g.SetMaterial(material);
  g.SetRaycastTarget(false);
}

void SetSelectable(Selectable& s, RectTransform& widget, const Assets& a) {
  // The target is a second component on the widget itself, added after the selectable. The
  // reference therefore points to the selectable's own object and has to do so again in each copy.
  auto* target = widget.gameObject()->AddComponent<Image>();
  s.SetTargetGraphic(target);
  s.SetTransition(Selectable::Transition::SpriteSwap);
  s.SetInteractable(false);
  // The five colours all differ, so two states swapped on saving or loading would show up as
  // unequal fields.
  ColorBlock colors;
  colors.normalColor = {1, 0, 0, 1};
  colors.highlightedColor = {0, 1, 0, 1};
  colors.pressedColor = {0, 0, 1, 1};
  colors.selectedColor = {1, 1, 0, 1};
  colors.disabledColor = {0, 1, 1, 1};
  colors.colorMultiplier = 2;
  colors.fadeDuration = 0.5f;
  s.SetColors(colors);
  SpriteState sprites;
  // Two sprites serve four states in turn, so that neighbouring states differ from each other.
  sprites.highlightedSprite = a.frame;
  sprites.pressedSprite = a.icon;
  sprites.selectedSprite = a.frame;
  sprites.disabledSprite = a.icon;
  s.SetSpriteState(sprites);
}

// One row per registered UI type: what it is given beside the widget rect, and the types whose
// own fields the row sets off their defaults.
struct Row {
  // The full name under which the type is registered. It is compared with the class of what build
  // returns and is also used to create the untouched component for the default check.
  std::string type;
  // Returns the component under test. It may also add helper objects and components; these are
  // saved, cloned and compared along with it.
  std::function<Component*(RectTransform& widget, const Assets& a)> build;
  // Each field registered on these types themselves must differ from a fresh component's. A base
  // type may be named here, as Button does with Selectable. An empty list skips the check but not
  // the comparison of the trees.
  std::vector<std::string> covers;
  // The Canvas row turns this off, so the canvas it builds on the widget has no other canvas above
  // it.
  bool inCanvas = true;  // the screen root holds a canvas
};

std::vector<Row> Rows() {
  // A new UI type needs a row here: the round-trip test ends by looking for registered UI types
  // without one.
  return {
      {"RectTransform", [](RectTransform& w, const Assets&) -> Component* { return &w; }, {"RectTransform"}},
      {"Canvas",
       [](RectTransform& w, const Assets&) -> Component* {
         // The camera sits below the widget, inside the saved tree, so each copy has to point to
         // its own Eye and not to this one.
         auto* eye = NewRect("Eye", &w)->gameObject()->AddComponent<Camera>();
         auto* c = w.gameObject()->AddComponent<Canvas>();
         c->SetRenderMode(RenderMode::ScreenSpaceCamera);
         c->SetWorldCamera(eye);
         c->SetPlaneDistance(40);
         c->SetReferencePixelsPerUnit(50);
         c->SetOverrideSorting(true);
         // The layer has to exist by now; the test adds it before it asks for the rows.
         c->SetSortingLayerName("Popups");
         c->SetSortingOrder(12);
         return c;
       },
       {"Canvas"},
       false},
      {"CanvasScaler",
       [](RectTransform& w, const Assets&) -> Component* {
         auto* s = w.gameObject()->AddComponent<CanvasScaler>();
         s->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
         s->SetScaleFactor(1.5f);
         s->SetReferenceResolution({1334, 750});
         s->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand);
         s->SetMatchWidthOrHeight(0.75f);
         s->SetDefaultSpriteDPI(120);
         s->SetReferencePixelsPerUnit(64);
         s->SetDynamicPixelsPerUnit(3);
         return s;
       },
       {"CanvasScaler"}},
      {"CanvasGroup",
       [](RectTransform& w, const Assets&) -> Component* {
         auto* g = w.gameObject()->AddComponent<CanvasGroup>();
         g->SetAlpha(0.25f);
         g->SetInteractable(false);
         g->SetBlocksRaycasts(false);
         g->SetIgnoreParentGroups(true);
         return g;
       },
       {"CanvasGroup"}},
      {"Graphic",
       [](RectTransform& w, const Assets& a) -> Component* {
         auto* g = w.gameObject()->AddComponent<Graphic>();
         SetGraphic(*g, a.glow);
         return g;
       },
       {"Graphic"}},
      {"MaskableGraphic",
       [](RectTransform& w, const Assets& a) -> Component* {
         auto* g = w.gameObject()->AddComponent<MaskableGraphic>();
         g->SetMaskable(false);
         return g;
       },
       {"MaskableGraphic"}},
      {"Image",
       [](RectTransform& w, const Assets& a) -> Component* {
         auto* i = w.gameObject()->AddComponent<Image>();
         SetGraphic(*i, a.glow);
         i->SetSprite(a.frame);
         i->SetType(Image::Type::Filled);
         i->SetPreserveAspect(true);
         i->SetFillCenter(false);
         i->SetFillMethod(Image::FillMethod::Vertical);
         i->SetFillOrigin(1);
         i->SetFillClockwise(false);
         i->SetFillAmount(0.3f);
         i->SetAlphaHitTestMinimumThreshold(0.5f);
         return i;
       },
       {"Image"}},
      {"RawImage",
       [](RectTransform& w, const Assets& a) -> Component* {
         auto* r = w.gameObject()->AddComponent<RawImage>();
         SetGraphic(*r, a.glow);
         r->SetTexture(a.bg);
         r->SetUVRect({0.25f, 0, 0.5f, 1});
         return r;
       },
       {"RawImage"}},
      {"Text",
       [](RectTransform& w, const Assets& a) -> Component* {
         auto* t = w.gameObject()->AddComponent<Text>();
         SetGraphic(*t, a.glow);
         t->SetText("<b>确定</b> OK");
         t->SetFont(a.title);
         t->SetFontSize(30);
         t->SetFontStyle(FontStyle::BoldAndItalic);
         t->SetAlignment(TextAnchor::MiddleCenter);
         t->SetLineSpacing(1.5f);
         t->SetSupportRichText(false);
         t->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
         t->SetVerticalOverflow(VerticalWrapMode::Overflow);
         return t;
       },
       {"Text"}},
      {"Mask",
       [](RectTransform& w, const Assets& a) -> Component* {
         w.gameObject()->AddComponent<Image>()->SetSprite(a.frame);
         auto* m = w.gameObject()->AddComponent<Mask>();
         m->SetShowMaskGraphic(false);
         return m;
       },
       {"Mask"}},
      {"RectMask2D", [](RectTransform& w, const Assets&) -> Component* { return w.gameObject()->AddComponent<RectMask2D>(); }, {}},
      {"Shadow",
       [](RectTransform& w, const Assets&) -> Component* {
         w.gameObject()->AddComponent<Text>();
         auto* s = w.gameObject()->AddComponent<Shadow>();
         s->SetEffectColor({1, 0, 0, 1});
         s->SetEffectDistance({2, -3});
         s->SetUseGraphicAlpha(false);
         return s;
       },
       {"Shadow"}},
      {"Outline",
       [](RectTransform& w, const Assets&) -> Component* {
         w.gameObject()->AddComponent<Text>();
         auto* o = w.gameObject()->AddComponent<Outline>();
         o->SetEffectColor({0, 0, 0, 1});
         o->SetEffectDistance({1, 1});
         return o;
       },
       {}},
      {"ContentSizeFitter",
       [](RectTransform& w, const Assets&) -> Component* {
         // The text gives the fitter some content to measure on this object.
         w.gameObject()->AddComponent<Text>()->SetText("fits");
         auto* f = w.gameObject()->AddComponent<ContentSizeFitter>();
         f->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
         f->SetVerticalFit(ContentSizeFitter::FitMode::MinSize);
         return f;
       },
       {"ContentSizeFitter"}},
      {"GraphicRaycaster",
       [](RectTransform& w, const Assets&) -> Component* {
         w.gameObject()->AddComponent<Canvas>();
         auto* r = w.gameObject()->AddComponent<GraphicRaycaster>();
         r->SetIgnoreReversedGraphics(false);
         return r;
       },
       {"GraphicRaycaster"}},
      {"Button",
       [](RectTransform& w, const Assets& a) -> Component* {
         // The fields that selectable controls share are checked against their defaults in this
         // row, using a fresh Button for comparison.
         auto* b = w.gameObject()->AddComponent<Button>();
         SetSelectable(*b, w, a);
         return b;
       },
       {"Selectable"}},
      {"Toggle",
       [](RectTransform& w, const Assets& a) -> Component* {
         // The group sits on the screen root and the check mark below the widget, so one reference
         // leads up the tree and one down. Both must lead to the same places within each copy.
         auto* group = w.parent()->gameObject()->AddComponent<ToggleGroup>();
         auto* check = NewRect("Check", &w)->gameObject()->AddComponent<Image>();
         auto* t = w.gameObject()->AddComponent<Toggle>();
         SetSelectable(*t, w, a);
         t->SetToggleTransition(Toggle::ToggleTransition::None);
         t->SetGraphic(check);
         t->SetGroup(group);
         // Set once the toggle has its group, so that it is switched on as a member.
         t->SetIsOnWithoutNotify(true);
         return t;
       },
       {"Toggle"}},
      {"ToggleGroup",
       [](RectTransform& w, const Assets&) -> Component* {
         auto* g = w.gameObject()->AddComponent<ToggleGroup>();
         g->SetAllowSwitchOff(true);
         return g;
       },
       {"ToggleGroup"}},
      {"Slider",
       [](RectTransform& w, const Assets&) -> Component* {
         auto* s = w.gameObject()->AddComponent<Slider>();
         s->SetFillRect(NewRect("Fill", &w));
         s->SetHandleRect(NewRect("Handle", &w));
         s->SetDirection(Slider::Direction::TopToBottom);
         // The range comes before the value because the slider clamps to its current limits. 17
         // lies between 10 and 20 and is whole, so neither clamping nor rounding alters it.
         s->SetMinValue(10);
         s->SetMaxValue(20);
         s->SetWholeNumbers(true);
         s->SetValueWithoutNotify(17);
         return s;
       },
       {"Slider"}},
      {"Scrollbar",
       [](RectTransform& w, const Assets&) -> Component* {
         auto* s = w.gameObject()->AddComponent<Scrollbar>();
         // The handle lies two levels below the widget, which gives the comparison a longer path
         // to follow.
         s->SetHandleRect(NewRect("Handle", NewRect("Area", &w)));
         s->SetDirection(Scrollbar::Direction::BottomToTop);
         s->SetSize(0.5f);
         s->SetNumberOfSteps(5);
         // Five steps allow 0, 0.25, 0.5, 0.75 and 1, so this value is on a step and snapping
         // leaves it alone.
         s->SetValueWithoutNotify(0.75f);
         return s;
       },
       {"Scrollbar"}},
      {"InputField",
       [](RectTransform& w, const Assets&) -> Component* {
         auto* label = NewRect("Label", &w)->gameObject()->AddComponent<Text>();
         auto* hint = NewRect("Hint", &w)->gameObject()->AddComponent<Text>();
         auto* f = w.gameObject()->AddComponent<InputField>();
         f->SetTextComponent(label);
         f->SetPlaceholder(hint);
         f->SetCharacterLimit(8);
         f->SetContentType(InputField::ContentType::Alphanumeric);
         f->SetLineType(InputField::LineType::MultiLineNewline);
         f->SetInputType(InputField::InputType::AutoCorrect);
         f->SetReadOnly(true);
         // Comes after the limits and obeys them: five characters where eight are allowed, and
         // only letters and digits.
         f->SetTextWithoutNotify("abc12");
         return f;
       },
       {"InputField"}},
      {"ScrollRect",
       [](RectTransform& w, const Assets&) -> Component* {
         // Content, viewport and the two scrollbars are four different objects, so a reference
         // that ends up in the wrong field is noticed.
         RectTransform* viewport = NewRect("Viewport", &w);
         RectTransform* content = NewRect("Content", viewport);
         auto* h = NewRect("H", &w)->gameObject()->AddComponent<Scrollbar>();
         auto* v = NewRect("V", &w)->gameObject()->AddComponent<Scrollbar>();
         auto* s = w.gameObject()->AddComponent<ScrollRect>();
         s->SetContent(content);
         s->SetViewport(viewport);
         s->SetHorizontal(false);
         s->SetVertical(false);
         s->SetMovementType(ScrollRect::MovementType::Clamped);
         s->SetElasticity(0.3f);
         s->SetInertia(false);
         s->SetDecelerationRate(0.5f);
         s->SetScrollSensitivity(4);
         s->SetHorizontalScrollbar(h);
         s->SetVerticalScrollbar(v);
         return s;
       },
       {"ScrollRect"}},
  };
}

// Path of an object from `root` ("." for the root itself), "" when it lies outside.
std::string PathIn(const GameObject* object, const GameObject& root) {
  // Built from the object upwards: for Check below Widget it grows from "." to "Check/." and
  // "Widget/Check/.", then the root ends the walk. The root's name never enters the path, so trees
  // with differently named roots can be compared. A null object skips the loop and gives "" as
  // well.
  std::string path = ".";
  for (const Transform* t = object != nullptr ? object->transform() : nullptr; t != nullptr; t = t->parent()) {
    if (t->gameObject() == &root) return path;
    path = t->gameObject()->name() + "/" + path;
  }
  return "";
}

// Compares two trees field by field; objects of a tree must be the same place in the other.
void ExpectSameTrees(const GameObject& a, const GameObject& rootA, const GameObject& b, const GameObject& rootB,
                     const std::string& row) {
  // Names the object in each failure message, since the function calls itself for the whole tree.
  SCOPED_TRACE(row + ": " + PathIn(&a, rootA));
  EXPECT_EQ(a.activeSelf(), b.activeSelf());
  EXPECT_EQ(a.layer(), b.layer());
  EXPECT_EQ(a.transform()->localPosition(), b.transform()->localPosition());
  // Angles may differ by a thousandth, while position and scale have to be equal.
  const Vector3 ea = a.transform()->localEulerAngles(), eb = b.transform()->localEulerAngles();
  EXPECT_TRUE(Approximately(ea.x, eb.x, 1e-3f) && Approximately(ea.y, eb.y, 1e-3f) && Approximately(ea.z, eb.z, 1e-3f));
  EXPECT_EQ(a.transform()->localScale(), b.transform()->localScale());
  // The loop below indexes both lists with one counter, so unequal counts must end the comparison
  // of this object. A failed ASSERT leaves only the current call; the callers go on with the
  // siblings.
  ASSERT_EQ(a.components().size(), b.components().size());
  for (std::size_t i = 0; i < a.components().size(); ++i) {
    Component* ca = a.components()[i];
    Component* cb = b.components()[i];
    const TypeInfo* type = Types::Of(*Classify(ca).cls);
    ASSERT_NE(type, nullptr);
    // The fields of the first component's type are read from both, which is valid only if the
    // second has the same type. This also requires components to keep their order.
    ASSERT_EQ(Types::Of(*Classify(cb).cls), type);
    for (const FieldInfo* field : type->Fields()) {
      const Value va = field->Get(Target(ca));
      const Value vb = field->Get(Target(cb));
      const auto* oa = va.AsObject<Object>();
      // Reduces a reference to the game object it belongs to, whether it names a component or the
      // object itself. For plain values, null references and assets the result is null.
      const auto* ga = oa != nullptr ? (dynamic_cast<const Component*>(oa) ? static_cast<const Component*>(oa)->gameObject()
                                                                          : dynamic_cast<const GameObject*>(oa))
                                     : nullptr;
      // A reference inside the tree cannot be compared by pointer, as each copy has its own
      // objects. It must lead to the same path below the other root instead; a clone still
      // pointing into the original gives "" there and fails.
      if (ga != nullptr && !PathIn(ga, rootA).empty()) {
        const auto* ob = vb.AsObject<Object>();
        ASSERT_NE(ob, nullptr) << type->FullName() << "." << field->Name();
        const auto* gb = dynamic_cast<const Component*>(ob) ? static_cast<const Component*>(ob)->gameObject()
                                                            : dynamic_cast<const GameObject*>(ob);
        EXPECT_EQ(PathIn(gb, rootB), PathIn(ga, rootA)) << type->FullName() << "." << field->Name();
      } else {
        // The rest must be equal as it stands. For an asset this means the same object: copies
        // share it and do not duplicate it.
        EXPECT_EQ(va, vb) << type->FullName() << "." << field->Name() << ": " << va.ToText() << " vs " << vb.ToText();
      }
    }
  }
  // Guards the recursion in the same way as the component count guards the loop above. The roots
  // are passed on unchanged, so paths are measured from the top of the tree at each depth.
  ASSERT_EQ(a.transform()->childCount(), b.transform()->childCount());
  for (int i = 0; i < a.transform()->childCount(); ++i) {
    ExpectSameTrees(*a.transform()->GetChild(i)->gameObject(), rootA, *b.transform()->GetChild(i)->gameObject(), rootB,
                    row);
  }
}

// The fields registered on `type` itself, not on its bases.
std::vector<const FieldInfo*> OwnFields(const TypeInfo& type) {
  // Takes the full list, which includes inherited fields, and erases those the base type lists
  // too. It works by pointer, so it relies on both lists holding the same FieldInfo for an
  // inherited field. A type without a base keeps its whole list.
  std::vector<const FieldInfo*> own = type.Fields();
  if (const TypeInfo* base = type.BaseType()) {
    for (const FieldInfo* inherited : base->Fields()) std::erase(own, inherited);
  }
  return own;
}

TEST_F(UiTemplateTest, EveryUiTypeSurvivesATemplateRoundTripAndAClone) {
  // Has to come before the Canvas row is built, as that row puts its canvas on this layer.
  SortingLayer::Add("Popups");
  std::set<std::string> covered;
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.type);
    // Each row gets a screen of its own, destroyed at the end of the pass, so that rows do not
    // affect each other.
    RectTransform* screen = NewRect("Screen", nullptr);
    if (row.inCanvas) screen->gameObject()->AddComponent<Canvas>();
    RectTransform* widget = Widget(screen);
    Component* built = row.build(*widget, assets_);
    ASSERT_NE(built, nullptr);
    // Catches a row whose label does not match what it builds; otherwise the wrong type would be
    // counted as covered.
    ASSERT_EQ(Types::Of(*Classify(built).cls)->FullName(), row.type);
    covered.insert(row.type);

    // The row sets what it covers off the defaults, so the comparison below means something.
    GameObject* blank = NewRect("Blank", screen)->gameObject();
    // NewRect has already given the blank object a RectTransform, so that one is used; other types
    // are added by name.
    Component* fresh = row.type == "RectTransform" ? blank->transform() : AddComponent(*blank, row.type);
    for (const std::string& name : row.covers) {
      // For Toggle these are only the fields Toggle adds. Those it inherits are left to the row
      // that names their type.
      for (const FieldInfo* field : OwnFields(*Types::Find(name))) {
        EXPECT_NE(field->Get(Target(built)), field->Get(Target(fresh))) << name << "." << field->Name() << " is left at its default";
      }
    }
    // Removed at once, not at the end of the frame, so that the blank object is not saved or
    // cloned with the screen.
    Object::DestroyImmediate(blank);

    // Starts the count afresh, so that the error check further down speaks for this row alone.
    Console::ClearRecent();
    const Json saved = SaveTemplate(*screen->gameObject());
    // Both copies are made from the same built screen: one by way of the saved document, the other
    // directly. A failure in only one of them tells which path loses the value.
    GameObject* loaded = Instantiate(*Load(saved));
    GameObject* cloned = Instantiate(*screen->gameObject());
    // Lets layout settle in all three trees before they are compared, since components such as the
    // fitter may change rects.
    Canvas::ForceUpdateCanvases();
    ExpectSameTrees(*screen->gameObject(), *screen->gameObject(), *loaded, *loaded, "template");
    ExpectSameTrees(*screen->gameObject(), *screen->gameObject(), *cloned, *cloned, "clone");
    EXPECT_EQ(Errors().size(), 0u);
    for (GameObject* made : {screen->gameObject(), loaded, cloned}) Object::DestroyImmediate(made);
  }

  // Every UI type that a screen can hold has a row.
  for (const TypeInfo* type : Types::InGroup("Engine")) {
    // RectTransform is asked for separately so that it needs a row just as the UI behaviours do.
    const bool ui = type->Class().IsA(ClassOf<UIBehaviour>()) || type->Class().IsA(ClassOf<RectTransform>());
    // A null result means the type cannot be created by itself, and such a type needs no row. The
    // probe is never attached to an object, so the unique_ptr has to delete it.
    std::unique_ptr<Component> probe(type->NewComponent());
    if (ui && probe != nullptr) {
      EXPECT_TRUE(covered.contains(type->FullName())) << type->FullName() << " has no row";
    }
  }
}

}  // namespace
}  // namespace kova::platform

namespace kova::platform {
namespace {

TEST_F(UiTemplateTest, AScreenTemplateLoadsFromItsBundleIntoVisibleCorrectlySizedWidgets) {
  auto* screenTemplate = bundle_->LoadAsset<Template>("Screen");
  ASSERT_NE(screenTemplate, nullptr);
  GameObject* screen = Instantiate(*screenTemplate);
  // Rects, depths and meshes are read below, so the canvases have to be brought up to date first.
  Canvas::ForceUpdateCanvases();
  EXPECT_TRUE(Errors().empty());

  auto* icon = screen->transform()->Find("Icon")->gameObject()->GetComponent<Image>();
  ASSERT_NE(icon, nullptr);
  // Equal pointers show that the reference in the document led to the very sprite the bundle gave
  // the fixture, not to a second copy.
  EXPECT_EQ(icon->sprite(), assets_.icon);
  EXPECT_EQ(icon->mainTexture(), assets_.icon->texture());
  EXPECT_EQ(icon->rectTransform()->rect().size(), (Vector2{20, 10}));
  EXPECT_EQ((Vector2{icon->preferredWidth(), icon->preferredHeight()}), (Vector2{20, 10}));  // the sprite's own size
  EXPECT_EQ(icon->color(), (Color{1, 0.5f, 0.5f, 1}));
  EXPECT_GE(icon->depth(), 0);
  // A plain image is a single quad. The two characters of the title below make two quads, which is
  // 8 vertices.
  EXPECT_EQ(icon->mesh().vertices.size(), 4u);

  auto* back = screen->transform()->Find("Back")->gameObject()->GetComponent<RawImage>();
  EXPECT_EQ(back->texture(), assets_.bg);
  EXPECT_EQ(back->uvRect(), (Rect{0, 0, 0.5f, 1}));
  // Stretched over the scaled canvas (match height: 1334 x 750 fits the screen) less 20 a side.
  EXPECT_EQ(back->rectTransform()->rect().size(), (Vector2{1294, 710}));
  EXPECT_GE(back->depth(), 0);

  auto* title = screen->transform()->Find("Title")->gameObject()->GetComponent<Text>();
  EXPECT_EQ(title->font(), assets_.title);
  EXPECT_EQ(title->material(), assets_.glow);
  EXPECT_EQ(title->text(), "开始");
  EXPECT_EQ(title->mesh().vertices.size(), 8u);

  // It is there for the player's pointer, above the background: its centre is 100 left and 50
  // up of the middle.
  std::vector<RaycastResult> hits;
  // Icon covers x 557 to 577 and y 420 to 430, with this point at its middle. Title reaches up
  // only to y 395, so just Icon and the stretched Back lie here, and Icon has to come first.
  BaseRaycaster::RaycastAll({667 - 100, 375 + 50}, hits);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().gameObject, icon->gameObject());

  // A clone of the built screen keeps every property.
  GameObject* copy = Instantiate(*screen);
  Canvas::ForceUpdateCanvases();
  // Unlike the clones in the row test, this one is taken from a screen that has already been laid
  // out.
  ExpectSameTrees(*screen, *screen, *copy, *copy, "clone of the screen");
}

TEST_F(UiTemplateTest, AMissingOrDestroyedAssetLeavesItsFieldEmptyWithOneErrorAndTheRestLoads) {
  // Finds nothing, whatever it is asked for, so the sprite named in the document cannot be
  // resolved.
  const Template::AssetResolver none = [](const TemplateAssetReference&) -> Object* { return nullptr; };
  Template* missing = Template::Parse(R"({"name": "Card", "children": [
      {"name": "Pic", "components": [{"type": "Image", "fields": {
          "sprite": {"$asset": "ui_common", "sprite": "gone"}, "fillAmount": 0.5}}]}]})",
                                      "card.json", none);
  ASSERT_EQ(Errors().size(), 1u);
  // The message has to name the document, then the object's path with component index and field,
  // and finally the asset and sprite looked for.
  for (const char* part : {"card.json", "'Card/Pic' components[0].sprite", "ui_common/gone"}) {
    EXPECT_NE(Errors()[0].find(part), std::string::npos) << Errors()[0];
  }
  GameObject* card = Instantiate(*missing);
  auto* pic = card->transform()->Find("Pic")->gameObject()->GetComponent<Image>();
  EXPECT_EQ(pic->sprite(), nullptr);
  // This field stands after the failed one in the document, so it shows that reading went on.
  EXPECT_EQ(pic->fillAmount(), 0.5f);
  EXPECT_EQ(Errors().size(), 1u);  // said once, at load

  // Destroyed after the bundle resolved it: said at each instantiation, the field left empty.
  auto* screenTemplate = bundle_->LoadAsset<Template>("Screen");
  // The order matters: the template is loaded first, while the texture still exists, so the
  // failure comes up only when an instance is made.
  Object::DestroyImmediate(assets_.bg);
  GameObject* screen = Instantiate(*screenTemplate);
  // Errors add up over the test: the first is from the parsed card, the second from this instance.
  ASSERT_EQ(Errors().size(), 2u);
  EXPECT_NE(Errors()[1].find("'Screen/Back' components[0].texture"), std::string::npos) << Errors()[1];
  EXPECT_NE(Errors()[1].find("bg"), std::string::npos) << Errors()[1];
  EXPECT_EQ(screen->transform()->Find("Back")->gameObject()->GetComponent<RawImage>()->texture(), nullptr);
  // The loss stays with the one field; the sprite on the neighbouring widget is still in place.
  EXPECT_EQ(screen->transform()->Find("Icon")->gameObject()->GetComponent<Image>()->sprite(), assets_.icon);
}

TEST_F(UiTemplateTest, TemplatesNamingEachOtherDoNotLoadForeverAndTheBundleStaysUsable) {
  const auto tree = temp_ / "loop";
  // A names B and B names A, so following each reference to its end while loading would never
  // finish.
  WriteFile(tree / "UI/Loop/A.template.json", R"({"name": "A", "components": [{"type": "Test.Holder",
      "fields": {"next": {"$asset": "B"}}}]})");
  WriteFile(tree / "UI/Loop/B.template.json", R"({"name": "B", "components": [{"type": "Test.Holder",
      "fields": {"next": {"$asset": "A"}}}]})");
  struct Holder : Behaviour {
    Ref<Template> next;
  };
  // The templates name this type, so it has to be registered before the bundle is loaded and they
  // are read.
  Types::Register<Holder, Behaviour>("Test.Holder").Field("next", &Holder::next);
  BundlePacker::Pack(tree, folders_.shipped);
  AssetBundle* loop = AssetBundle::LoadFromFile((folders_.shipped / "ui/loop.ab").string());
  ASSERT_NE(loop, nullptr);
  auto* a = loop->LoadAsset<Template>("A");
  // Breaking the circle must cost an error message, not the template: A still loads, and the
  // instance made from it at the end is not null.
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(Errors().empty());
  EXPECT_NE(Instantiate(*a), nullptr);
}

}  // namespace
}  // namespace kova::platform
