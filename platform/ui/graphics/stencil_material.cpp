/*
 * Hands out shared material copies that carry a stencil state, kept in one process-wide list of
 * counted entries. Add looks for an entry with the same base and the same six values and raises
 * its count, or else builds a copy and lists it with a count of 1. Remove finds the entry by the
 * copy's pointer, so callers must pass back what Add returned.
 */
#include "platform/ui/graphics/stencil_material.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

namespace kova::platform::detail {
namespace {

struct Entry {
  Ref<Material> base;
  Ref<Material> copy;
  int stencilId;
  StencilOp operation;
  CompareFunction compare;
  int colorWriteMask, readMask, writeMask;
  int count;
};

std::vector<Entry>& entries() {
  static std::vector<Entry> list;
  return list;
}

}  // namespace

Material* StencilMaterial::Add(Material* base, int stencilId, StencilOp operation, CompareFunction compare,
                               int colorWriteMask, int readMask, int writeMask) {
  if (base == nullptr) return nullptr;
  // One missing property is enough to hand back the base itself, with no entry made and no count
  // taken.
  for (const char* property : {"_Stencil", "_StencilOp", "_StencilComp", "_StencilReadMask", "_StencilWriteMask", "_ColorMask"}) {
    if (!base->HasProperty(property)) return base;
  }
  auto& list = entries();
  // Entries whose base or copy no longer resolves go before the search, so a match has both.
  std::erase_if(list, [](const Entry& e) { return !e.copy || !e.base; });
  for (Entry& e : list) {
    if (e.base.Get() == base && e.stencilId == stencilId && e.operation == operation && e.compare == compare &&
        e.colorWriteMask == colorWriteMask && e.readMask == readMask && e.writeMask == writeMask) {
      ++e.count;
      return e.copy.Get();
    }
  }
  auto* copy = Object::Create<Material>(*base);
  copy->SetName(fmt::format("Stencil Id:{}, Op:{}, Comp:{}, WriteMask:{}, ReadMask:{}, ColorMask:{} ({})", stencilId,
                            static_cast<int>(operation), static_cast<int>(compare), writeMask, readMask, colorWriteMask,
                            base->name()));
  copy->SetHideFlags(HideFlags::HideAndDontSave);
  copy->SetInt("_Stencil", stencilId);
  copy->SetInt("_StencilOp", static_cast<int>(operation));
  copy->SetInt("_StencilComp", static_cast<int>(compare));
  copy->SetInt("_StencilReadMask", readMask);
  copy->SetInt("_StencilWriteMask", writeMask);
  copy->SetInt("_ColorMask", colorWriteMask);
  list.push_back({base, copy, stencilId, operation, compare, colorWriteMask, readMask, writeMask, 1});
  return copy;
}

void StencilMaterial::Remove(Material* material) {
  if (material == nullptr) return;
  auto& list = entries();
  const auto it = std::find_if(list.begin(), list.end(), [material](const Entry& e) { return e.copy.Get() == material; });
  if (it == list.end()) return;
  // Two Adds with equal arguments leave a count of 2: the first Remove stops here at 1, the second
  // reaches 0 and goes on.
  if (--it->count > 0) return;
  // Read before the erase, which invalidates the iterator.
  Material* copy = it->copy.Get();
  list.erase(it);
  Object::Destroy(copy);
}

}  // namespace kova::platform::detail
