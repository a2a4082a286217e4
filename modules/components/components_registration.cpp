/*
 * Registers eight types for lookup by name, each with the members to be reached through
 * reflection. The names are plain strings, so renaming a C++ class or field does not change them.
 * ChangeOrder, ImageAnimation and EnumLabelAttribute appear here but are not bound to Lua by
 * BindComponents.
 */
#include "modules/components/components_registration.h"

#include "modules/components/c_guide_click.h"
#include "modules/components/c_tile_mesh.h"
#include "modules/components/change_color.h"
#include "modules/components/change_order.h"
#include "modules/components/enum_label_attribute.h"
#include "modules/components/image_animation.h"
#include "modules/components/ui_gaussian_blur.h"
#include "modules/components/video_callback.h"
#include "platform/reflection.h"

namespace kova::modules {

void RegisterComponentTypes() {
  using platform::Types;
  Types::Register<CTileMesh, platform::MaskableGraphic>("CTileMesh")
      .Field("size", &CTileMesh::size)
      .Field("isIsometric", &CTileMesh::isIsometric)
      .Field("height", &CTileMesh::height);
  Types::Register<CGuideClick, platform::UIBehaviour>("CGuideClick");
  // Unlike the Lua binding, this leaves out _color, so a colour written through reflection goes
  // through SetColor and reaches the materials at once.
  Types::Register<ChangeColor, platform::Behaviour>("ChangeColor")
      .Property("color", &ChangeColor::color, &ChangeColor::SetColor)
      .Method("UpdateColor", &ChangeColor::UpdateColor);
  // The registered name includes the dotted prefix, unlike the bare class names around it.
  Types::Register<ChangeOrder, platform::Behaviour>("Assets.Script.Com.Utils.ChangeOrder")
      .Field("sortingOrder", &ChangeOrder::sortingOrder);
  Types::Register<UIGaussianBlur, platform::Behaviour>("UIGaussianBlur")
      .Field("radius", &UIGaussianBlur::radius)
      .Field("sigma", &UIGaussianBlur::sigma);
  Types::Register<ImageAnimation, platform::Behaviour>("ImageAnimation")
      .Field("sourceName", &ImageAnimation::sourceName)
      .Field("startIndex", &ImageAnimation::startIndex)
      .Field("endIndex", &ImageAnimation::endIndex)
      .Field("speed", &ImageAnimation::speed);
  Types::Register<VideoCallback, platform::Behaviour>("VideoCallback");
  // A plain struct, so it is registered without a base type.
  Types::Register<EnumLabelAttribute>("Assets.Script.EnumLabelAttribute")
      .Field("Label", &EnumLabelAttribute::Label)
      .Field("Order", &EnumLabelAttribute::Order);
}

}  // namespace kova::modules
