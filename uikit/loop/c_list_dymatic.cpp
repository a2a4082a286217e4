/*
 * Repositions the drawn items of a CList along one axis, giving each the room its own size takes.
 * Start hooks into the list's draw; each draw then runs a layout followed by a data refresh, while
 * needUpdate repeats only the layout every frame. A layout first places the views and sets the
 * content length, then scrolls to the views marked IsChange, since those scrolls depend on the new
 * positions.
 */
#include "uikit/loop/c_list_dymatic.h"

namespace kova {

using platform::RectTransform;
using platform::Vector2;
using platform::Vector3;

void CListDymatic::Start() {
  targetList = gameObject()->GetComponent<CList>();
  if (!targetList) return;
  targetList->reuseItem = false;
  targetList->AddDraw([this] { OnListDraw(); });
  // The list's padding replaces a pad set on this component before Start.
  pad = targetList->pad;
}

void CListDymatic::Update() {
  if (needUpdate) Draw();
}

void CListDymatic::Draw() {
  if (!targetList) return;
  if (isVertical) {
    DrawVertical(*targetList);
  } else {
    DrawHorizontal(*targetList);
  }
}

void CListDymatic::OnListDraw() {
  Draw();
  if (targetList) UpdateInViewItem(*targetList);
}

// Expects a world-space point and returns it through local in the viewport's space, for the
// caller's scroll distance. Without a viewport it reports inside and leaves local alone, so no
// scroll follows.
bool CListDymatic::InViewport(CList& list, const Vector3& worldPoint, Vector2& local) {
  RectTransform* view = list.viewRect();
  if (view == nullptr) return true;
  const Vector3 p = view->InverseTransformPoint(worldPoint);
  local = {p.x, p.y};
  return view->rect().Contains(local);
}

void CListDymatic::DrawVertical(CList& list) {
  float y = -list.leftTop.y;
  for (const auto& render : list.DrawingRenders()) {
    CBaseRender* view = render->Render();
    if (view == nullptr) continue;
    view->rectTransform()->SetAnchoredPosition({view->rectTransform()->anchoredPosition().x, y});
    y -= list.itemScale * view->Height() + pad.y + list.ItemOffset().y;
  }
  // y has run one gap past the last item, so one pad.y comes off again. With a top of 10, heights
  // 100 and 50, pad 5, scale 1 and no item offset, y ends at -170 and the content is 165 long.
  list.content()->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, -y - pad.y);
  const auto& renders = list.DrawingRenders();
  for (std::size_t i = 0; i < renders.size(); ++i) {
    CBaseRender* view = renders[i]->Render();
    // IsChange is only read here, so a view that stays marked is considered again on the next
    // layout.
    if (view == nullptr || !view->IsChange) continue;
    if (i + 1 == renders.size()) {
      list.ScrollToBottom(false);
      continue;
    }
    const Vector3 at = view->transform()->localPosition();
    // The local position is that of the pivot, so going down by the pivot's share of the height
    // gives the lower edge.
    const Vector3 point{at.x, at.y - view->rectTransform()->pivot().y * view->Height(), at.z};
    const platform::Transform* parent = view->transform()->parent();
    Vector2 local;
    if (InViewport(list, parent != nullptr ? parent->TransformPoint(point) : point, local)) continue;
    list.SetMovementType(platform::ScrollRect::MovementType::Unrestricted);
    // In a centre-pivoted viewport 400 high, an edge at -250 gives -50, its distance past the
    // lower border.
    list.Scroll({0, local.y + list.viewRect()->rect().height * 0.5f}, false);
    list.SetMovementType(platform::ScrollRect::MovementType::Elastic);
  }
}

void CListDymatic::DrawHorizontal(CList& list) {
  float x = list.leftTop.x;
  for (const auto& render : list.DrawingRenders()) {
    CBaseRender* view = render->Render();
    if (view == nullptr) continue;
    view->rectTransform()->SetAnchoredPosition({x, view->rectTransform()->anchoredPosition().y});
    x += list.itemScale * view->Width() + pad.x + list.ItemOffset().x;
  }
  list.content()->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, x + pad.x);
  const auto& renders = list.DrawingRenders();
  for (std::size_t i = 0; i < renders.size(); ++i) {
    CBaseRender* view = renders[i]->Render();
    if (view == nullptr || !view->IsChange) continue;
    if (i + 1 == renders.size()) {
      list.ScrollToRight(false);
      continue;
    }
    const Vector3 at = view->transform()->localPosition();
    const Vector3 point{at.x + view->rectTransform()->pivot().x * view->Width(), at.y, at.z};
    const platform::Transform* parent = view->transform()->parent();
    Vector2 local;
    if (InViewport(list, parent != nullptr ? parent->TransformPoint(point) : point, local)) continue;
    list.SetMovementType(platform::ScrollRect::MovementType::Unrestricted);
    list.Scroll({local.x + list.viewRect()->rect().width * 0.5f, 0}, false);
    list.SetMovementType(platform::ScrollRect::MovementType::Elastic);
  }
}

void CListDymatic::UpdateInViewItem(CList& list) {
  for (const auto& render : list.DrawingRenders()) {
    CBaseRender* view = render->Render();
    if (view == nullptr) continue;
    for (const Vector3& corner : view->rectTransform()->GetWorldCorners()) {
      Vector2 local;
      if (InViewport(list, corner, local)) {
        render->SetData(list.GetItemData(view->Index));
        // One corner inside is enough; leaving the loop keeps a fully visible view from getting
        // its data four times.
        break;
      }
    }
  }
}

}  // namespace kova
