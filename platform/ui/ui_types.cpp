/*
 * Describes the UI classes to the type registry: each entry names a class, its base and its
 * properties as a name with a getter and a setter. Most accessors are plain member functions. The
 * colours and sprites of a selectable live inside two structs, so lambda pairs read the whole
 * struct, change one member and set the struct again. Base classes are registered ahead of the
 * classes that name them. The order of properties within an entry matters, because values are
 * applied in that order and some setters work on what earlier ones left.
 */
#include "platform/ui/ui_types.h"

#include "platform/reflection.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace kova::platform::detail {
namespace {

// A selectable's colour block and sprite state, one property per member.
template <class M>
auto ColorsMember(M ColorBlock::*member) {
  // Both lambdas capture the member pointer by value, so they stay valid after this function
  // returns. The pair is getter first, setter second, as Add expects.
  return std::pair{[member](Selectable& s) { return s.colors().*member; },
                   [member](Selectable& s, M value) {
                     // Starts from a copy of the current block so that the other members survive.
                     // Setting pressedColor and then fadeDuration keeps both, since the second
                     // call copies a block that already holds the first.
                     ColorBlock colors = s.colors();
                     colors.*member = value;
                     s.SetColors(colors);
                   }};
}

auto SpriteStateMember(Ref<Sprite> SpriteState::*member) {
  // The stored Ref is unwrapped, so the getter returns the same raw pointer type that the setter
  // takes.
  return std::pair{[member](Selectable& s) { return (s.spriteState().*member).Get(); },
                   [member](Selectable& s, Sprite* sprite) {
                     // The same copy, change and set as for the colours: replacing one sprite
                     // leaves the other three as they were.
                     SpriteState sprites = s.spriteState();
                     sprites.*member = sprite;
                     s.SetSpriteState(sprites);
                   }};
}

// P is a template parameter because every lambda pair has a type of its own, which cannot be
// written out.
template <class T, class P>
TypeBuilder<T>& Add(TypeBuilder<T>& type, std::string name, P accessors) {
  return type.Property(std::move(name), accessors.first, accessors.second);
}

void RegisterSelectable(const char* group) {
  // Kept in a variable because Add takes the builder by non-const reference, which a temporary
  // cannot bind to.
  auto selectable = Types::Register<Selectable, UIBehaviour>("Selectable", group);
  // Colours and sprites are both registered whatever the transition is, so the values of a
  // transition not in use are carried as well.
  selectable.Property("transition", &Selectable::transition, &Selectable::SetTransition)
      .Property("targetGraphic", &Selectable::targetGraphic, &Selectable::SetTargetGraphic)
      .Property("interactable", &Selectable::interactable, &Selectable::SetInteractable);
  // M is deduced from each member, so one helper serves all seven members of the block, the
  // multiplier and the duration included.
  Add(selectable, "normalColor", ColorsMember(&ColorBlock::normalColor));
  Add(selectable, "highlightedColor", ColorsMember(&ColorBlock::highlightedColor));
  Add(selectable, "pressedColor", ColorsMember(&ColorBlock::pressedColor));
  Add(selectable, "selectedColor", ColorsMember(&ColorBlock::selectedColor));
  Add(selectable, "disabledColor", ColorsMember(&ColorBlock::disabledColor));
  Add(selectable, "colorMultiplier", ColorsMember(&ColorBlock::colorMultiplier));
  Add(selectable, "fadeDuration", ColorsMember(&ColorBlock::fadeDuration));
  Add(selectable, "highlightedSprite", SpriteStateMember(&SpriteState::highlightedSprite));
  Add(selectable, "pressedSprite", SpriteStateMember(&SpriteState::pressedSprite));
  Add(selectable, "selectedSprite", SpriteStateMember(&SpriteState::selectedSprite));
  Add(selectable, "disabledSprite", SpriteStateMember(&SpriteState::disabledSprite));
}

}  // namespace

// The group is handed unchanged to every registration. Since enumerations travel as numbers,
// renumbering an enumerator changes what existing template files mean, and a renamed property no
// longer matches the name they use.
void RegisterUiTypes(const char* group) {
  // Anchors and pivot are listed ahead of size and position, so the latter two are applied to a
  // rect whose anchors are already in place.
  Types::Register<RectTransform, Transform>("RectTransform", group)
      .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
      .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
      .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
      .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)
      .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
  // Has no properties of its own, but most entries below name it as their base, directly or
  // through another class.
  Types::Register<UIBehaviour, Behaviour>("UIBehaviour", group);
  // The sorting layer is carried by name, while the order within it is a separate property.
  Types::Register<Canvas, UIBehaviour>("Canvas", group)
      .Property("renderMode", &Canvas::renderMode, &Canvas::SetRenderMode)
      .Property("worldCamera", &Canvas::worldCamera, &Canvas::SetWorldCamera)
      .Property("planeDistance", &Canvas::planeDistance, &Canvas::SetPlaneDistance)
      .Property("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit, &Canvas::SetReferencePixelsPerUnit)
      .Property("overrideSorting", &Canvas::overrideSorting, &Canvas::SetOverrideSorting)
      .Property("sortingLayerName", &Canvas::sortingLayerName, &Canvas::SetSortingLayerName)
      .Property("sortingOrder", &Canvas::sortingOrder, &Canvas::SetSortingOrder);
  // The mode comes first, and the settings of every mode follow whichever one is chosen, so
  // switching modes later finds the stored values. The referencePixelsPerUnit here belongs to the
  // scaler and is a separate entry from the canvas's own.
  Types::Register<CanvasScaler, UIBehaviour>("CanvasScaler", group)
      .Property("uiScaleMode", &CanvasScaler::uiScaleMode, &CanvasScaler::SetUiScaleMode)
      .Property("scaleFactor", &CanvasScaler::scaleFactor, &CanvasScaler::SetScaleFactor)
      .Property("referenceResolution", &CanvasScaler::referenceResolution, &CanvasScaler::SetReferenceResolution)
      .Property("screenMatchMode", &CanvasScaler::screenMatchMode, &CanvasScaler::SetScreenMatchMode)
      .Property("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight, &CanvasScaler::SetMatchWidthOrHeight)
      .Property("defaultSpriteDPI", &CanvasScaler::defaultSpriteDPI, &CanvasScaler::SetDefaultSpriteDPI)
      .Property("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit,
                &CanvasScaler::SetReferencePixelsPerUnit)
      .Property("dynamicPixelsPerUnit", &CanvasScaler::dynamicPixelsPerUnit, &CanvasScaler::SetDynamicPixelsPerUnit);
  // The flags are independent values, so their order among themselves carries no meaning here.
  Types::Register<CanvasGroup, UIBehaviour>("CanvasGroup", group)
      .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha)
      .Property("interactable", &CanvasGroup::interactable, &CanvasGroup::SetInteractable)
      .Property("blocksRaycasts", &CanvasGroup::blocksRaycasts, &CanvasGroup::SetBlocksRaycasts)
      .Property("ignoreParentGroups", &CanvasGroup::ignoreParentGroups, &CanvasGroup::SetIgnoreParentGroups);

  // Graphics. A graphic's material is its own one only: the shared default is no field value.
  Types::Register<Graphic, UIBehaviour>("Graphic", group)
      .Property("color", &Graphic::color, &Graphic::SetColor)
      .Property("material", &Graphic::ownMaterial, &Graphic::SetMaterial)
      .Property("raycastTarget", &Graphic::raycastTarget, &Graphic::SetRaycastTarget);
  // Image, RawImage and Text name this class as their base, so they do not list maskable, color,
  // material or raycastTarget again.
  Types::Register<MaskableGraphic, Graphic>("MaskableGraphic", group)
      .Property("maskable", &MaskableGraphic::maskable, &MaskableGraphic::SetMaskable);
  // The type precedes the fill settings and fillMethod precedes fillOrigin, so the origin is
  // applied with its method already chosen. Fill values are carried even for an image whose type
  // makes no use of them.
  Types::Register<Image, MaskableGraphic>("Image", group)
      .Property("sprite", &Image::sprite, &Image::SetSprite)
      .Property("type", &Image::type, &Image::SetType)
      .Property("preserveAspect", &Image::preserveAspect, &Image::SetPreserveAspect)
      .Property("fillCenter", &Image::fillCenter, &Image::SetFillCenter)
      .Property("fillMethod", &Image::fillMethod, &Image::SetFillMethod)
      .Property("fillOrigin", &Image::fillOrigin, &Image::SetFillOrigin)
      .Property("fillClockwise", &Image::fillClockwise, &Image::SetFillClockwise)
      .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
      .Property("alphaHitTestMinimumThreshold", &Image::alphaHitTestMinimumThreshold,
                &Image::SetAlphaHitTestMinimumThreshold);
  // Takes a texture with its own uvRect where Image takes a sprite, so the two have no property in
  // common beyond those of their bases.
  Types::Register<RawImage, MaskableGraphic>("RawImage", group)
      .Property("texture", &RawImage::texture, &RawImage::SetTexture)
      .Property("uvRect", &RawImage::uvRect, &RawImage::SetUVRect);
  // A text's font is the one set on it: the built-in font every text starts with is no value.
  Types::Register<Text, MaskableGraphic>("Text", group)
      .Property("text", &Text::text, &Text::SetText)
      .Property("font", &Text::ownFont, &Text::SetFont)
      .Property("fontSize", &Text::fontSize, &Text::SetFontSize)
      .Property("fontStyle", &Text::fontStyle, &Text::SetFontStyle)
      .Property("alignment", &Text::alignment, &Text::SetAlignment)
      .Property("lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing)
      .Property("supportRichText", &Text::supportRichText, &Text::SetSupportRichText)
      .Property("horizontalOverflow", &Text::horizontalOverflow, &Text::SetHorizontalOverflow)
      .Property("verticalOverflow", &Text::verticalOverflow, &Text::SetVerticalOverflow);
  Types::Register<Mask, UIBehaviour>("Mask", group)
      .Property("showMaskGraphic", &Mask::showMaskGraphic, &Mask::SetShowMaskGraphic);
  // Nothing to carry: the area it clips to follows from the rect of its own object, which the
  // RectTransform entry covers.
  Types::Register<RectMask2D, UIBehaviour>("RectMask2D", group);
  // Registered without properties so that Shadow has a base to name.
  Types::Register<BaseMeshEffect, UIBehaviour>("BaseMeshEffect", group);
  Types::Register<Shadow, BaseMeshEffect>("Shadow", group)
      .Property("effectColor", &Shadow::effectColor, &Shadow::SetEffectColor)
      .Property("effectDistance", &Shadow::effectDistance, &Shadow::SetEffectDistance)
      .Property("useGraphicAlpha", &Shadow::useGraphicAlpha, &Shadow::SetUseGraphicAlpha);
  // Adds no property; the colour, distance and alpha flag come from Shadow.
  Types::Register<Outline, Shadow>("Outline", group);
  // Only the two fit modes belong to this entry; the size itself is a property of RectTransform.
  Types::Register<ContentSizeFitter, UIBehaviour>("ContentSizeFitter", group)
      .Property("horizontalFit", &ContentSizeFitter::horizontalFit, &ContentSizeFitter::SetHorizontalFit)
      .Property("verticalFit", &ContentSizeFitter::verticalFit, &ContentSizeFitter::SetVerticalFit);
  // Another base without properties, here for GraphicRaycaster.
  Types::Register<BaseRaycaster, UIBehaviour>("BaseRaycaster", group);
  Types::Register<GraphicRaycaster, BaseRaycaster>("GraphicRaycaster", group)
      .Property("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics,
                &GraphicRaycaster::SetIgnoreReversedGraphics);

  // Events and selectables. Values are set without notifying: a template or a clone is being
  // made, nothing has changed for a listener.
  Types::Register<EventSystem, Behaviour>("EventSystem", group);
  // Has to stay ahead of the five controls below that name Selectable as their base: Button,
  // Toggle, Slider, Scrollbar and InputField.
  RegisterSelectable(group);
  // Has no property beyond Selectable's, so whatever else is attached to a button at run time is
  // not carried by this entry.
  Types::Register<Button, Selectable>("Button", group);
  // The graphic and the group are set before isOn, so the state is applied to a toggle that
  // already has both.
  Types::Register<Toggle, Selectable>("Toggle", group)
      .Property("toggleTransition", &Toggle::toggleTransition, &Toggle::SetToggleTransition)
      .Property("graphic", &Toggle::graphic, &Toggle::SetGraphic)
      .Property("group", &Toggle::group, &Toggle::SetGroup)
      .Property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify);
  // Carries the group's rule but not its members; membership is stored on the toggles, through
  // their group property.
  Types::Register<ToggleGroup, UIBehaviour>("ToggleGroup", group)
      .Property("allowSwitchOff", &ToggleGroup::allowSwitchOff, &ToggleGroup::SetAllowSwitchOff);
  // For a range of 10 to 20 and a value of 15, both limits and wholeNumbers are in place before 15
  // is applied. With the value listed first, it would meet the range a new slider starts with.
  Types::Register<Slider, Selectable>("Slider", group)
      .Property("fillRect", &Slider::fillRect, &Slider::SetFillRect)
      .Property("handleRect", &Slider::handleRect, &Slider::SetHandleRect)
      .Property("direction", &Slider::direction, &Slider::SetDirection)
      .Property("minValue", &Slider::minValue, &Slider::SetMinValue)
      .Property("maxValue", &Slider::maxValue, &Slider::SetMaxValue)
      .Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers)
      .Property("value", &Slider::value, &Slider::SetValueWithoutNotify);
  // Size and numberOfSteps come before value for the same reason as the slider's range.
  Types::Register<Scrollbar, Selectable>("Scrollbar", group)
      .Property("handleRect", &Scrollbar::handleRect, &Scrollbar::SetHandleRect)
      .Property("direction", &Scrollbar::direction, &Scrollbar::SetDirection)
      .Property("size", &Scrollbar::size, &Scrollbar::SetSize)
      .Property("numberOfSteps", &Scrollbar::numberOfSteps, &Scrollbar::SetNumberOfSteps)
      .Property("value", &Scrollbar::value, &Scrollbar::SetValueWithoutNotify);
  // The text comes last, after the component that shows it and the limit and types that govern it.
  // contentType is applied before lineType and inputType, so the stored values of those two are
  // set after it.
  Types::Register<InputField, Selectable>("InputField", group)
      .Property("textComponent", &InputField::textComponent, &InputField::SetTextComponent)
      .Property("placeholder", &InputField::placeholder, &InputField::SetPlaceholder)
      .Property("characterLimit", &InputField::characterLimit, &InputField::SetCharacterLimit)
      .Property("contentType", &InputField::contentType, &InputField::SetContentType)
      .Property("lineType", &InputField::lineType, &InputField::SetLineType)
      .Property("inputType", &InputField::inputType, &InputField::SetInputType)
      .Property("readOnly", &InputField::readOnly, &InputField::SetReadOnly)
      .Property("text", &InputField::text, &InputField::SetTextWithoutNotify);
  // Content and viewport come first and the scrollbars last, so a scrollbar is attached to a view
  // that is already set up. Elasticity and decelerationRate are carried whatever movementType and
  // inertia say.
  Types::Register<ScrollRect, UIBehaviour>("ScrollRect", group)
      .Property("content", &ScrollRect::content, &ScrollRect::SetContent)
      .Property("viewport", &ScrollRect::viewport, &ScrollRect::SetViewport)
      .Property("horizontal", &ScrollRect::horizontal, &ScrollRect::SetHorizontal)
      .Property("vertical", &ScrollRect::vertical, &ScrollRect::SetVertical)
      .Property("movementType", &ScrollRect::movementType, &ScrollRect::SetMovementType)
      .Property("elasticity", &ScrollRect::elasticity, &ScrollRect::SetElasticity)
      .Property("inertia", &ScrollRect::inertia, &ScrollRect::SetInertia)
      .Property("decelerationRate", &ScrollRect::decelerationRate, &ScrollRect::SetDecelerationRate)
      .Property("scrollSensitivity", &ScrollRect::scrollSensitivity, &ScrollRect::SetScrollSensitivity)
      .Property("horizontalScrollbar", &ScrollRect::horizontalScrollbar, &ScrollRect::SetHorizontalScrollbar)
      .Property("verticalScrollbar", &ScrollRect::verticalScrollbar, &ScrollRect::SetVerticalScrollbar);
}

}  // namespace kova::platform::detail
