// The fixture of the tree tests: the render Lua fixture, a script row class "TreeRow" whose
// instances take the child keys from their data (`children`, `name`, `height`, `bg`) and log every
// open-state change in `changes` (the instance carries that function: rows are read raw), row templates "Row" (200 x 40) and "ChildRow" (160 x 40) and
// the level template "KovaUI.CTree" known to the host, and a maker of a top level.
#pragma once

#include <string>

#include "platform/ui.h"
#include "tests/uikit/render/render_lua_fixture.h"
#include "uikit/tree/c_tree.h"

namespace kova::testing {

class TreeFixture : public RenderLuaFixture {
 protected:
  void SetUp() override {
    RenderLuaFixture::SetUp();
    Run(R"(
      changes = {}
      TreeRow = {}
      function TreeRow.new() return {onChildTreeStateChange = TreeRow.onChildTreeStateChange} end
      function TreeRow.setObj(self, obj) self.obj = obj end
      function TreeRow.setData(self, data)
        self.data = data
        self.childTreeData = data.children
        self.childRenderName = data.name or (data.children and "ChildRow")
        self.treeBgPath = data.bg or (data.children and "")
        self.childTreeHeight = data.height
        self.childLuaRenderType = TreeRow
      end
      function TreeRow.onChildTreeStateChange(self, open)
        changes[#changes + 1] = tostring(self.data.id) .. ":" .. tostring(open)
      end
      function TreeRow.release(self) end
    )");
    host().AddPrefab("Row", MakeRowTemplate("Row", {200, 40}));
    host().AddPrefab("ChildRow", MakeRowTemplate("ChildRow", {160, 40}));
    host().AddPrefab("KovaUI.CTree", MakeLevel(nullptr, {200, 400})->gameObject());
  }

  static platform::GameObject* MakeRowTemplate(const std::string& name, platform::Vector2 size) {
    platform::GameObject* prefab = ToolkitHost::MakePrefab(name);
    prefab->AddComponent<platform::RectTransform>()->SetSizeDelta(size);
    prefab->AddComponent<CBaseRender>();
    return prefab;
  }
  // A level: a top-left pivoted rect with its mask, background sprite and content; inactive
  // when it has no parent (a template), activated under `parent`.
  static CTree* MakeLevel(platform::Transform* parent, platform::Vector2 size) {
    platform::GameObject* object =
        parent == nullptr ? ToolkitHost::MakePrefab("Tree") : platform::GameObject::Create("Tree");
    object->SetActive(false);
    auto* rect = object->AddComponent<platform::RectTransform>();
    if (parent != nullptr) rect->SetParent(parent, false);
    rect->SetSizeDelta(size);
    rect->SetPivot({0, 1});
    auto* mask = object->AddComponent<platform::RectMask2D>();
    object->AddComponent<CSprite>();
    platform::RectTransform* content = MakeRect("Content", rect, {10, 10});
    auto* tree = object->AddComponent<CTree>();
    tree->SetContent(content);
    tree->SetVertical(true);
    tree->SetHorizontal(false);
    tree->SetMovementType(platform::ScrollRect::MovementType::Clamped);
    tree->SetInertia(false);
    tree->mask = mask;
    if (parent != nullptr) object->SetActive(true);
    return tree;
  }
  // A top level showing `data` (a script expression) through TreeRow rows, drawn.
  CTree* MakeTree(const std::string& data, platform::Vector2 offset = {20, 5}) {
    CTree* tree = MakeLevel(canvas->transform(), {200, 400});
    tree->renderPrefab = MakeRowTemplate("Row", {200, 40})->GetComponent<CBaseRender>();
    tree->childTreeOffset = offset;
    tree->SetLuaItemRender(Eval<platform::LuaTable>("TreeRow"));
    Run("treeData = " + data);
    tree->SetLuaDataProvider(Eval<platform::LuaTable>("treeData"));
    tree->DataChanged(true);
    return tree;
  }
  // Answers every load still held (the loaders may answer on a later frame), repeatedly, since
  // one answer may start the next load.
  void Settle() {
    for (int i = 0; i < 4 && host().pendingCount() > 0; ++i) host().DeliverPending();
  }
  // A press on the row in use under `index`, through its view's click handling.
  static void Press(CTree& tree, int index) {
    CBaseRender* view = tree.RenderAt(index)->Render();
    platform::PointerEventData e(platform::EventSystem::current());
    e.SetPointerPress(view->gameObject());
    view->OnPointerClick(e);
  }
  static float RowY(const CTree& tree, int index) {
    return tree.RenderAt(index)->Render()->rectTransform()->anchoredPosition().y;
  }
  static CTree* Child(const CTree& tree, int index) {
    TreeRender* row = tree.RenderAt(index);
    return row != nullptr && row->IsShowChildTree() ? row->ChildTree() : nullptr;
  }
};

}  // namespace kova::testing
