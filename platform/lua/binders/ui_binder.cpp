// The UI members the toolkit's widgets inherit and hand out: rect transforms, graphics with
// their colour, material and ray-cast target, images, raw images and texts, with their
// enumerations (Image.Type, Image.FillMethod, RectTransform.Axis, TextAnchor, FontStyle,
// HorizontalWrapMode, VerticalWrapMode).
#include "platform/lua.h"
#include "platform/lua/binders/binders.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace kova::platform::lua {

// Registers the rect transform and the graphic classes with the Lua state, along with the number
// tables their properties and methods use. The classes form one chain, from UIBehaviour through
// Graphic and MaskableGraphic to Image, RawImage and Text, so a member bound on one link also
// reaches the objects of the links below it. Each property pairs a C++ getter with a setter, or
// with none where scripts may only read. No constructor is registered here, so these classes get
// no New from this function.
void BindUi(lua_State* L) {
  // rect has a getter only; scripts change the rectangle through the writable properties or
  // SetSizeWithCurrentAnchors. That method declares no defaults, so an argument left off the end
  // of a call becomes its type's empty value, such as 0 for a number.
  Class<RectTransform, Transform>(L, "RectTransform")
      .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
      .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
      .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition)
      .Property("anchoredPosition3D", &RectTransform::anchoredPosition3D, &RectTransform::SetAnchoredPosition3D)
      .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)
      .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
      .Property("offsetMin", &RectTransform::offsetMin, &RectTransform::SetOffsetMin)
      .Property("offsetMax", &RectTransform::offsetMax, &RectTransform::SetOffsetMax)
      .Property("rect", &RectTransform::rect)
      .Method("SetSizeWithCurrentAnchors", &RectTransform::SetSizeWithCurrentAnchors);
  Enum<RectTransform::Axis>(L, "RectTransform.Axis",
                            {{"Horizontal", RectTransform::Axis::Horizontal}, {"Vertical", RectTransform::Axis::Vertical}});

  // Binds no members of its own but is still needed as a link: naming Behaviour as the base here
  // lets Behaviour's members reach the graphics below and the canvas classes of BindCanvas.
  Class<UIBehaviour, Behaviour>(L, "UIBehaviour");
  // The single default of CrossFadeColor fills its last parameter, so a call that leaves that one
  // out passes true. CrossFadeAlpha declares none, so anything left off its end turns into zero or
  // false instead.
  Class<Graphic, UIBehaviour>(L, "Graphic")
      .Property("color", &Graphic::color, &Graphic::SetColor)
      .Property("material", &Graphic::material, &Graphic::SetMaterial)
      .Property("raycastTarget", &Graphic::raycastTarget, &Graphic::SetRaycastTarget)
      .Property("mainTexture", &Graphic::mainTexture)
      .Property("rectTransform", &Graphic::rectTransform)
      .Property("depth", &Graphic::depth)
      .Method("SetNativeSize", &Graphic::SetNativeSize)
      .Method("SetAllDirty", &Graphic::SetAllDirty)
      .Method("SetVerticesDirty", &Graphic::SetVerticesDirty)
      .Method("SetMaterialDirty", &Graphic::SetMaterialDirty)
      .Method("SetLayoutDirty", &Graphic::SetLayoutDirty)
      .Method("CrossFadeColor", &Graphic::CrossFadeColor, {Value(true)})
      .Method("CrossFadeAlpha", &Graphic::CrossFadeAlpha);
  Class<MaskableGraphic, Graphic>(L, "MaskableGraphic")
      .Property("maskable", &MaskableGraphic::maskable, &MaskableGraphic::SetMaskable);

  // preferredWidth and preferredHeight are bound here and again on Text, because neither Graphic
  // nor MaskableGraphic binds them. The address of each member must name a single function, since
  // an overloaded one could not be deduced without a cast.
  Class<Image, MaskableGraphic>(L, "Image")
      .Property("sprite", &Image::sprite, &Image::SetSprite)
      .Property("overrideSprite", &Image::overrideSprite, &Image::SetOverrideSprite)
      .Property("type", &Image::type, &Image::SetType)
      .Property("preserveAspect", &Image::preserveAspect, &Image::SetPreserveAspect)
      .Property("fillCenter", &Image::fillCenter, &Image::SetFillCenter)
      .Property("fillMethod", &Image::fillMethod, &Image::SetFillMethod)
      .Property("fillOrigin", &Image::fillOrigin, &Image::SetFillOrigin)
      .Property("fillClockwise", &Image::fillClockwise, &Image::SetFillClockwise)
      .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
      .Property("alphaHitTestMinimumThreshold", &Image::alphaHitTestMinimumThreshold,
                &Image::SetAlphaHitTestMinimumThreshold)
      .Property("hasBorder", &Image::hasBorder)
      .Property("pixelsPerUnit", &Image::pixelsPerUnit)
      .Property("preferredWidth", &Image::preferredWidth)
      .Property("preferredHeight", &Image::preferredHeight);
  // The dotted name nests the table inside Image, so scripts write Image.Type.Sliced. Enum casts
  // each enumerator to its underlying type first, as a scoped enumeration does not convert to a
  // Lua number by itself.
  Enum<Image::Type>(L, "Image.Type",
                    {{"Simple", Image::Type::Simple},
                     {"Sliced", Image::Type::Sliced},
                     {"Tiled", Image::Type::Tiled},
                     {"Filled", Image::Type::Filled}});
  Enum<Image::FillMethod>(L, "Image.FillMethod",
                          {{"Horizontal", Image::FillMethod::Horizontal},
                           {"Vertical", Image::FillMethod::Vertical},
                           {"Radial90", Image::FillMethod::Radial90},
                           {"Radial180", Image::FillMethod::Radial180},
                           {"Radial360", Image::FillMethod::Radial360}});

  // The inherited mainTexture is read-only, while texture can be assigned. The setter is passed
  // explicitly, so its spelling, SetUVRect, need not follow the script name uvRect.
  Class<RawImage, MaskableGraphic>(L, "RawImage")
      .Property("texture", &RawImage::texture, &RawImage::SetTexture)
      .Property("uvRect", &RawImage::uvRect, &RawImage::SetUVRect);

  Class<Text, MaskableGraphic>(L, "Text")
      .Property("text", &Text::text, &Text::SetText)
      .Property("font", &Text::font, &Text::SetFont)
      .Property("fontSize", &Text::fontSize, &Text::SetFontSize)
      .Property("fontStyle", &Text::fontStyle, &Text::SetFontStyle)
      .Property("alignment", &Text::alignment, &Text::SetAlignment)
      .Property("lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing)
      .Property("supportRichText", &Text::supportRichText, &Text::SetSupportRichText)
      .Property("horizontalOverflow", &Text::horizontalOverflow, &Text::SetHorizontalOverflow)
      .Property("verticalOverflow", &Text::verticalOverflow, &Text::SetVerticalOverflow)
      .Property("preferredWidth", &Text::preferredWidth)
      .Property("preferredHeight", &Text::preferredHeight);
  // Unlike the Image tables, this one and those after it have undotted names and become globals of
  // their own.
  Enum<TextAnchor>(L, "TextAnchor",
                   {{"UpperLeft", TextAnchor::UpperLeft},
                    {"UpperCenter", TextAnchor::UpperCenter},
                    {"UpperRight", TextAnchor::UpperRight},
                    {"MiddleLeft", TextAnchor::MiddleLeft},
                    {"MiddleCenter", TextAnchor::MiddleCenter},
                    {"MiddleRight", TextAnchor::MiddleRight},
                    {"LowerLeft", TextAnchor::LowerLeft},
                    {"LowerCenter", TextAnchor::LowerCenter},
                    {"LowerRight", TextAnchor::LowerRight}});
  Enum<FontStyle>(L, "FontStyle",
                  {{"Normal", FontStyle::Normal},
                   {"Bold", FontStyle::Bold},
                   {"Italic", FontStyle::Italic},
                   {"BoldAndItalic", FontStyle::BoldAndItalic}});
  // Both wrap mode tables have an Overflow entry, each taken from its own C++ enumeration, so a
  // script should use the table that belongs to the property it sets: this one for
  // horizontalOverflow, the next for verticalOverflow.
  Enum<HorizontalWrapMode>(L, "HorizontalWrapMode",
                           {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
  Enum<VerticalWrapMode>(L, "VerticalWrapMode",
                         {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}});
}

}  // namespace kova::platform::lua
