// One row of a tree level: an item render that also reads, from its script instance, what its
// child level holds and looks like (`childTreeData`, `childRenderName`, `childLuaRenderType`,
// `treeBgPath`, `childTreeHeight`, `onChildTreeStateChange`), read afresh on every use and raw
// (a function the instance only inherits through its metatable is not seen). A row
// without script instance reads its own fields, which nothing sets: it has no child level.
// Main thread. The level owns its rows and calls OnDestroy when it discards one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/lua.h"
#include "uikit/render/base_render.h"

namespace kova {

class CTree;

class TreeRender : public BaseRender {
 public:
  // Makes the row objects of a level whose rows have no script class.
  using Factory = std::function<std::unique_ptr<TreeRender>()>;

  void SetLevel(std::int32_t value) { _level = value; }
  std::int32_t Level() const { return _level; }

  bool IsShowChildTree() const { return _isShowChildTree; }
  // Calls the instance's onChildTreeStateChange(instance, value) when it has one, then stores.
  void SetIsShowChildTree(bool value);

  CTree* ChildTree() const;
  void SetChildTree(CTree* value);

  // The child data as a new list, none when the row has no child level. A `childTreeData` that
  // is neither nil nor a table raises ArgumentNullException.
  std::optional<platform::Value::List> ChildData() const;
  bool HasChildData() const { return ChildData().has_value(); }
  // The keys' text forms. `Required` ones raise ArgumentNullException when the key is missing:
  // a child level cannot be set up without them.
  std::string ChildRenderName() const;
  std::string TreeBgPath() const;
  std::int32_t ChildTreeHeight() const;
  platform::LuaTable ChildLuaRenderType() const;
  // Throws when the row has child data but no `childRenderName` or `treeBgPath`.
  void CheckChildKeys() const;

  Factory ChildRenderType;
  // The path still to select in the child level; its first entry is a row index.
  std::optional<platform::Value::List> ChildClickStack;

  // Raised while a load of the child level or its row template is under way; a press meanwhile
  // starts no second load. Reset() drops any answer still to come.
  bool openingPending = false;
  std::uint64_t generation = 0;
  void Reset() {
    ++generation;
    openingPending = false;
  }

  void OnDestroy() override;

 private:
  platform::Value Key(const char* key) const;

  std::int32_t _level = 0;
  std::string _treeBgPath;
  std::string _childRenderName;
  std::int32_t _childTreeHeight = 0;
  bool _isShowChildTree = false;
  platform::LuaFunction _luaChildTreeStageChangeFunc;
  bool _stageChangeLooked = false;
  platform::Ref<CTree> _childTreeComphonet;
  std::optional<platform::Value::List> _childTreeData;
};

}  // namespace kova
