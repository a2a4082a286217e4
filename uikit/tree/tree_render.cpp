/*
 * Reads a row's child-level settings from its script instance when there is one and from its own
 * fields otherwise, and tracks whether the child level is shown. Script values are fetched on each
 * call, while the state-change function is kept once found. Destroying the row invalidates pending
 * load answers before its references are released.
 */
#include "uikit/tree/tree_render.h"

#include "uikit/tree/c_tree.h"
#include "uikit/util/lua_array.h"

namespace kova {

using platform::LuaTable;
using platform::Value;

Value TreeRender::Key(const char* key) const { return luaInstance ? luaInstance.Get(key) : Value(); }

// The script function runs before the field is stored, so during the call IsShowChildTree still
// gives the old value. The lookup is marked done only when it finds a function; otherwise the next
// change looks again.
void TreeRender::SetIsShowChildTree(bool value) {
  if (luaInstance) {
    if (!_stageChangeLooked) {
      if (auto f = luaInstance.GetFunction("onChildTreeStateChange")) {
        _luaChildTreeStageChangeFunc = *f;
        _stageChangeLooked = true;
      }
    }
    if (_luaChildTreeStageChangeFunc) _luaChildTreeStageChangeFunc.Call(luaInstance, value);
  }
  _isShowChildTree = value;
}

CTree* TreeRender::ChildTree() const { return _childTreeComphonet.Get(); }
void TreeRender::SetChildTree(CTree* value) { _childTreeComphonet = value; }

// Nil means no child level, but a table always gives a list, so HasChildData is true even when
// that list is empty.
std::optional<Value::List> TreeRender::ChildData() const {
  if (!luaInstance) return _childTreeData;
  const Value data = Key("childTreeData");
  if (data.IsNil()) return std::nullopt;
  const auto* table = data.AsObject<LuaTable>();
  if (table == nullptr || !*table) {
    throw platform::ArgumentNullException("A row's childTreeData must be a table", "childTreeData");
  }
  return ArrayItems(*table);
}

std::string TreeRender::ChildRenderName() const {
  return luaInstance ? luaInstance.GetText("childRenderName") : _childRenderName;
}

std::string TreeRender::TreeBgPath() const { return luaInstance ? luaInstance.GetText("treeBgPath") : _treeBgPath; }

// Fractions are cut off, so 40.9 gives 40; a missing or non-number value gives 0.
std::int32_t TreeRender::ChildTreeHeight() const {
  if (!luaInstance) return _childTreeHeight;
  const Value height = Key("childTreeHeight");
  return height.IsNumber() ? static_cast<std::int32_t>(height.ToDouble()) : 0;
}

LuaTable TreeRender::ChildLuaRenderType() const {
  const Value type = Key("childLuaRenderType");
  const auto* table = type.AsObject<LuaTable>();
  return table != nullptr ? *table : LuaTable();
}

// Tests only for nil, so an empty text passes. Whether the row has child data is not checked here.
void TreeRender::CheckChildKeys() const {
  if (!luaInstance) return;
  for (const char* key : {"childRenderName", "treeBgPath"}) {
    if (Key(key).IsNil()) throw platform::ArgumentNullException("A row with child data needs this key", key);
  }
}

void TreeRender::OnDestroy() {
  Reset();
  BaseRender::OnDestroy();
  _luaChildTreeStageChangeFunc.Dispose();
  _stageChangeLooked = false;
  _childTreeComphonet = nullptr;
  _childTreeData.reset();
  ChildClickStack.reset();
}

}  // namespace kova
