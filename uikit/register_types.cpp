/*
 * Tells the platform's type registry about the toolkit's components: each Register call ties a C++
 * class and its base to a name in one shared group, and the chained Field calls tie further names
 * to data members. A single pass through RegisterTypes builds the whole table, with no input and
 * no state of its own. Templates author values under these names, while the names scripts use are
 * set separately in the Lua binders. A member added to a class becomes known to the registry once
 * it has a line here.
 */
#include "platform/reflection.h"
#include "uikit/uikit.h"

namespace kova::uikit {

// Within this layer a base is registered before the classes over it: CSprite before CBaseRender,
// CContainer before CCanvas, CCanvas before CList and CTree, CList before CLoopList, CLabel before
// CRichLabel, CCheckBox before CTabBar, CToggleGroup before CTabGroup. Keep that order when adding
// or moving a class, so that a base is already known when it is named.
void RegisterTypes() {
  // Points at a string literal, which lives for the whole run, so the pointer stays valid after
  // RegisterTypes returns even if it is kept without copying the text.
  constexpr const char* kGroup = "KovaUI";
  // The UI root and the layout placeholder.
  platform::Types::Register<UIRoot, platform::Behaviour>("UIRoot", kGroup);
  // The compiler checks the member pointer but not the string: a wrong member fails to build,
  // while a mistyped string registers another name. Renaming the C++ member leaves the registered
  // name as it was until the string is edited too.
  platform::Types::Register<LayoutElementContainer, platform::UIBehaviour>("LayoutElementContainer", kGroup)
      .Field("layoutType", &LayoutElementContainer::layoutType);

  // Pointer listeners.
  platform::Types::Register<KovaUI::Script::Core::CClick, platform::UIBehaviour>("KovaUI.Script.Core.CClick", kGroup)
      .Field("clickSound", &KovaUI::Script::Core::CClick::clickSound);
  // A registration without fields is complete in itself: the class is known by its name, base and
  // group.
  platform::Types::Register<CEnterExit, platform::UIBehaviour>("CEnterExit", kGroup);
  // Its base is MaskableGraphic and not UIBehaviour as for the two listeners above, so the
  // registry sees it as a graphic.
  platform::Types::Register<CBoxCollider, platform::MaskableGraphic>("CBoxCollider", kGroup)
      .Field("showWhiteSource", &CBoxCollider::showWhiteSource);
  // Sprite, atlas, symbol font, texture and label widgets, with the fields templates author.
  platform::Types::Register<CAtlas, platform::Behaviour>("CAtlas", kGroup)
      .Field("mainTexture", &CAtlas::mainTexture)
      .Field("spriteList", &CAtlas::spriteList);
  // BindWidgets opens the same three members to scripts as fields, so changing the type of one
  // affects templates and scripts alike.
  platform::Types::Register<CFont, platform::Behaviour>("CFont", kGroup)
      .Field("atlas", &CFont::atlas)
      .Field("keyList", &CFont::keyList)
      .Field("valueList", &CFont::valueList);
  // The underscored members are registered directly, so an authored path, atlas or sprite name is
  // stored without a call to SetPath, SetAtlas or SetSpriteName from here. Scripts take the other
  // way, through the properties bound in BindWidgets. Logic added to one of those setters
  // therefore needs a thought for authored values, which arrive without it.
  platform::Types::Register<CSprite, platform::Image>("CSprite", kGroup)
      .Field("_path", &CSprite::_path)
      .Field("_atlas", &CSprite::_atlas)
      .Field("_spriteName", &CSprite::_spriteName)
      .Field("autoSnap", &CSprite::autoSnap)
      .Field("showWhiteSource", &CSprite::showWhiteSource)
      .Field("raycastConsiderAlpha", &CSprite::raycastConsiderAlpha);
  // As with the sprite, _path is stored as a member and SetPath is left to scripts. The last two
  // fields have no counterpart in CSprite's registration, so the two lists are kept separately.
  platform::Types::Register<CTexture, platform::RawImage>("CTexture", kGroup)
      .Field("_path", &CTexture::_path)
      .Field("autoSnap", &CTexture::autoSnap)
      .Field("raycastConsiderAlpha", &CTexture::raycastConsiderAlpha)
      .Field("showWhiteSource", &CTexture::showWhiteSource)
      .Field("alphaHitTestMinimumThreshold", &CTexture::alphaHitTestMinimumThreshold)
      .Field("loadWhenDisable", &CTexture::loadWhenDisable);
  // Size, Alpha and Gray are missing here on purpose of scope: they are script properties with
  // accessors, not members registered for templates.
  platform::Types::Register<CLabel, platform::Text>("CLabel", kGroup)
      .Field("raycastConsiderAlpha", &CLabel::raycastConsiderAlpha);
  // The item render's view, with the fields templates author.
  platform::Types::Register<CBaseRender, CSprite>("CBaseRender", kGroup)
      .Field("selectHide", &CBaseRender::selectHide)
      .Field("sourceBg", &CBaseRender::sourceBg)
      .Field("selectBg", &CBaseRender::selectBg)
      .Field("defaultLabel", &CBaseRender::defaultLabel)
      .Field("_sound", &CBaseRender::_sound);
  // The scroll containers, with the fields templates author.
  platform::Types::Register<CContainer, platform::ScrollRect>("CContainer", kGroup)
      .Field("mask", &CContainer::mask);
  // The middle of a chain: CContainer is its base, and CList and CTree both name it as theirs. A
  // change to these three fields therefore concerns the list and the tree, which do not repeat
  // them.
  platform::Types::Register<CCanvas, CContainer>("CCanvas", kGroup)
      .Field("autoAlphaScrollBar", &CCanvas::autoAlphaScrollBar)
      .Field("ease", &CCanvas::ease)
      .Field("easeTime", &CCanvas::easeTime);
  // The virtualised list, with the layout, modes, sounds and item template templates author.
  platform::Types::Register<CList, CCanvas>("CList", kGroup)
      .Field("columns", &CList::columns)
      .Field("columnsRatio", &CList::columnsRatio)
      .Field("pad", &CList::pad)
      .Field("leftTop", &CList::leftTop)
      .Field("rightBottom", &CList::rightBottom)
      .Field("itemScale", &CList::itemScale)
      .Field("dataCountLimit", &CList::dataCountLimit)
      .Field("maxSelectNum", &CList::maxSelectNum)
      .Field("canReselect1", &CList::canReselect1)
      .Field("autoCenter", &CList::autoCenter)
      .Field("dragMode", &CList::dragMode)
      .Field("dragThreshold", &CList::dragThreshold)
      .Field("renderPrefab", &CList::renderPrefab)
      .Field("managerRenderSelect", &CList::managerRenderSelect)
      .Field("needSelectItem", &CList::needSelectItem)
      .Field("reuseItem", &CList::reuseItem)
      .Field("minBarSize", &CList::minBarSize)
      .Field("scrollSound", &CList::scrollSound);
  // The basic controls, with the fields templates author.
  platform::Types::Register<CButton, platform::Button>("CButton", kGroup)
      .Field("label", &CButton::label)
      .Field("icon", &CButton::icon)
      .Field("redTip", &CButton::redTip)
      .Field("isCanSetGray", &CButton::isCanSetGray)
      .Field("clickTimeProtect", &CButton::clickTimeProtect)
      .Field("longClickThreshold", &CButton::longClickThreshold)
      .Field("labelNormalColor", &CButton::labelNormalColor)
      .Field("labelPressedColor", &CButton::labelPressedColor)
      .Field("labelDisableColor", &CButton::labelDisableColor)
      .Field("normaleMark", &CButton::normaleMark)
      .Field("pressedMark", &CButton::pressedMark)
      .Field("disableMark", &CButton::disableMark)
      .Field("_openButtonEffect", &CButton::_openButtonEffect)
      .Field("clickSound", &CButton::clickSound);
  // A component of its own over Behaviour, registered apart from CButton. Press down and press up
  // each have a time, a scale and an ease, so one phase can be tuned without touching the other.
  platform::Types::Register<CButtonEffect, platform::Behaviour>("CButtonEffect", kGroup)
      .Field("pressDownTime", &CButtonEffect::pressDownTime)
      .Field("pressDownScale", &CButtonEffect::pressDownScale)
      .Field("pressDownEase", &CButtonEffect::pressDownEase)
      .Field("pressUpTime", &CButtonEffect::pressUpTime)
      .Field("pressUpScale", &CButtonEffect::pressUpScale)
      .Field("pressUpEase", &CButtonEffect::pressUpEase);
  platform::Types::Register<CPanel, platform::UIBehaviour>("CPanel", kGroup)
      .Field("btnClose", &CPanel::btnClose)
      .Field("txtTitle", &CPanel::txtTitle);
  // CTabBar is registered over this class further down, so a change to label or _sound also
  // concerns tab bars.
  platform::Types::Register<CCheckBox, platform::Toggle>("CCheckBox", kGroup)
      .Field("label", &CCheckBox::label)
      .Field("_sound", &CCheckBox::_sound);
  // The base is UIBehaviour, not platform::Toggle as for CCheckBox, so the registry sees no
  // relation between the two.
  platform::Types::Register<CToggle, platform::UIBehaviour>("CToggle", kGroup)
      .Field("offBg", &CToggle::offBg)
      .Field("offFront", &CToggle::offFront)
      .Field("onBg", &CToggle::onBg)
      .Field("onFront", &CToggle::onFront)
      .Field("duration", &CToggle::duration);
  // The tree level, with the fields templates author.
  platform::Types::Register<CTree, CCanvas>("CTree", kGroup)
      .Field("dragMode", &CTree::dragMode)
      .Field("dragThreshold", &CTree::dragThreshold)
      .Field("pad", &CTree::pad)
      .Field("renderPrefab", &CTree::renderPrefab)
      .Field("childTreeOffset", &CTree::childTreeOffset)
      .Field("autoFold", &CTree::autoFold)
      .Field("autoSelectChildFirstRender", &CTree::autoSelectChildFirstRender)
      .Field("canDrag", &CTree::canDrag);
  // Drag and drop, with the fields templates author.
  platform::Types::Register<CDrag, platform::Behaviour>("CDrag", kGroup)
      .Field("mode", &CDrag::mode)
      .Field("dragAble", &CDrag::dragAble)
      .Field("dragOnCenter", &CDrag::dragOnCenter)
      .Field("boundTransform", &CDrag::boundTransform)
      .Field("target", &CDrag::target)
      .Field("isSingleDrag", &CDrag::isSingleDrag);
  // No field follows, so a template has nothing of this class's own to set, unlike for CDrag.
  platform::Types::Register<CDrop, platform::Behaviour>("CDrop", kGroup);
  // Value controls, text input and marquee, with the fields templates author.
  platform::Types::Register<CProgressBar, platform::Slider>("CProgressBar", kGroup)
      .Field("label", &CProgressBar::label);
  // The registry is given the platform base Slider, while BindValueControls names UIBehaviour as
  // the base for scripts. The two are independent, so changing one leaves the other as it is.
  platform::Types::Register<CSlider, platform::Slider>("CSlider", kGroup);
  platform::Types::Register<CScrollBar, platform::Scrollbar>("CScrollBar", kGroup);
  // Nothing of this class's own is authored; its handlers are added at run time, for scripts
  // through AddChange, AddSubmit, AddEndEdit and AddFocus.
  platform::Types::Register<CTextInput, platform::InputField>("CTextInput", kGroup);
  // _min and _max are registered as members, so no setter is called from here: with 1 and 99
  // authored, they simply hold 1 and 99. Scripts set the same limits through SetMin, SetMax or
  // SetMinMaxValue. The other five fields are also open to scripts under the same names.
  platform::Types::Register<CNumStepper, platform::UIBehaviour>("CNumStepper", kGroup)
      .Field("btnDown", &CNumStepper::btnDown)
      .Field("btnUp", &CNumStepper::btnUp)
      .Field("btnMax", &CNumStepper::btnMax)
      .Field("inputNum", &CNumStepper::inputNum)
      .Field("step", &CNumStepper::step)
      .Field("_min", &CNumStepper::_min)
      .Field("_max", &CNumStepper::_max);
  // The registered name spells out the C++ namespaces with dots, as for CClick, while the other
  // classes go by their bare names. Keep the long form, since a lookup by name has to match the
  // whole string.
  platform::Types::Register<KovaUI::Script::Core::CRoll, platform::UIBehaviour>("KovaUI.Script.Core.CRoll", kGroup)
      .Field("speed", &KovaUI::Script::Core::CRoll::speed)
      .Field("target", &KovaUI::Script::Core::CRoll::target)
      .Field("stayTime", &KovaUI::Script::Core::CRoll::stayTime)
      .Field("isPingPong", &KovaUI::Script::Core::CRoll::isPingPong);
  // The combo box and the focus notifier, with the fields templates author.
  platform::Types::Register<CComboBox, platform::Behaviour>("CComboBox", kGroup)
      .Field("button", &CComboBox::button)
      .Field("arrowSprite", &CComboBox::arrowSprite)
      .Field("arrowAngle", &CComboBox::arrowAngle)
      .Field("isFixListHeigth", &CComboBox::isFixListHeigth)
      .Field("list", &CComboBox::list)
      .Field("style", &CComboBox::style)
      .Field("_pos", &CComboBox::_pos)
      .Field("duration", &CComboBox::duration)
      .Field("maxHeight", &CComboBox::maxHeight);
  platform::Types::Register<CSelect, platform::UIBehaviour>("CSelect", kGroup)
      .Field("ignoreChildSelect", &CSelect::ignoreChildSelect);
  // The ring list, with the fields templates author.
  platform::Types::Register<CLoopList, CList>("CLoopList", kGroup)
      .Field("mode", &CLoopList::mode)
      .Field("lerpScale", &CLoopList::lerpScale);
  // The base is Behaviour and not CList, so none of the list's fields belong to this class.
  platform::Types::Register<CListDymatic, platform::Behaviour>("CListDymatic", kGroup)
      .Field("needUpdate", &CListDymatic::needUpdate)
      .Field("isVertical", &CListDymatic::isVertical);
  // Toggle groups, tabs and the tab navigation, with the fields templates author.
  platform::Types::Register<CToggleGroup, platform::ToggleGroup>("CToggleGroup", kGroup)
      .Field("columns", &CToggleGroup::columns)
      .Field("pad", &CToggleGroup::pad)
      .Field("toggleRender", &CToggleGroup::toggleRender)
      .Field("toggleList", &CToggleGroup::toggleList)
      .Field("autoLayout", &CToggleGroup::autoLayout);
  // Adds nothing to author: the columns, spacing and toggle fields are listed on CToggleGroup, its
  // base, registered just before.
  platform::Types::Register<CTabGroup, CToggleGroup>("CTabGroup", kGroup);
  // label and _sound are listed on CCheckBox and not repeated. The strings follow the members'
  // spelling exactly, as in "normaltTipPos" and "nomalLabelColor"; a respelled string registers a
  // different name, and values authored under the former one no longer match it.
  platform::Types::Register<CTabBar, CCheckBox>("CTabBar", kGroup)
      .Field("redTip", &CTabBar::redTip)
      .Field("normalLabelPos", &CTabBar::normalLabelPos)
      .Field("selectLabelPos", &CTabBar::selectLabelPos)
      .Field("normaltTipPos", &CTabBar::normaltTipPos)
      .Field("selectTipPos", &CTabBar::selectTipPos)
      .Field("nomalLabelColor", &CTabBar::nomalLabelColor)
      .Field("selectLabelColor", &CTabBar::selectLabelColor)
      .Field("checkMarkObject", &CTabBar::checkMarkObject)
      .Field("_openButtonEffect", &CTabBar::_openButtonEffect);
  // Registered over Behaviour, so unlike CTabGroup it has none of CToggleGroup's fields; its bars
  // are listed in its own tabBars.
  platform::Types::Register<CTabNavigation, platform::Behaviour>("CTabNavigation", kGroup)
      .Field("mode", &CTabNavigation::mode)
      .Field("tabBars", &CTabNavigation::tabBars)
      .Field("prefabList", &CTabNavigation::prefabList)
      .Field("shieldMaskPrefab", &CTabNavigation::shieldMaskPrefab)
      .Field("shieldMaskPos", &CTabNavigation::shieldMaskPos);
  // The emoji table, frame animation and rich-text label, with the fields templates author.
  platform::Types::Register<CEmoji, platform::Behaviour>("CEmoji", kGroup)
      .Field("atlas", &CEmoji::atlas)
      .Field("keyList", &CEmoji::keyList)
      .Field("valueList", &CEmoji::valueList);
  // Forming a pointer to a member requires access to it, so these underscored members must stay
  // reachable from RegisterTypes. Making one private would take a friend declaration.
  platform::Types::Register<CSpriteAnimation, platform::Behaviour>("CSpriteAnimation", kGroup)
      .Field("_mFps", &CSpriteAnimation::_mFps)
      .Field("_mPrefix", &CSpriteAnimation::_mPrefix)
      .Field("_mLoop", &CSpriteAnimation::_mLoop);
  // Sits on CLabel, where raycastConsiderAlpha is already listed. CImageLabel below also registers
  // an _align, but that class is not related to this one, so the two can differ in type and
  // meaning.
  platform::Types::Register<CRichLabel, CLabel>("CRichLabel", kGroup)
      .Field("_align", &CRichLabel::_align)
      .Field("underLineOffY", &CRichLabel::underLineOffY);
  // The ring carousel, with the fields templates author.
  platform::Types::Register<CHoop, platform::UIBehaviour>("CHoop", kGroup)
      .Field("is3D", &CHoop::is3D)
      .Field("rotationX", &CHoop::rotationX)
      .Field("itemRenderPrefab", &CHoop::itemRenderPrefab)
      .Field("radius", &CHoop::radius)
      .Field("offsetAngle", &CHoop::offsetAngle)
      .Field("dragSpeed", &CHoop::dragSpeed)
      .Field("minScale", &CHoop::minScale)
      .Field("minAlpha", &CHoop::minAlpha)
      .Field("maxShowNum", &CHoop::maxShowNum)
      .Field("hoopMode", &CHoop::hoopMode)
      .Field("content", &CHoop::content)
      .Field("backSpeed", &CHoop::backSpeed);
  // The text mesh effects, with the fields templates author.
  platform::Types::Register<TextSpacing, platform::BaseMeshEffect>("TextSpacing", kGroup)
      .Field("textSpacing", &TextSpacing::textSpacing);
  // pxNum is the one value registered on top of the platform's Outline.
  platform::Types::Register<COutline, platform::Outline>("COutline", kGroup).Field("pxNum", &COutline::pxNum);
  // The colours are properties here, not fields: writing "_topColor" calls SetTopColor and reading
  // it calls TopColor. Turning them into fields would store a colour without running the setter,
  // so any reaction to the change would be lost.
  platform::Types::Register<Gradient, platform::BaseMeshEffect>("Gradient", kGroup)
      .Property("_topColor", &Gradient::TopColor, &Gradient::SetTopColor)
      .Property("_bottomColor", &Gradient::BottomColor, &Gradient::SetBottomColor);
  // The sprite-glyph label, with the fields templates author.
  platform::Types::Register<CImageLabel, platform::Behaviour>("CImageLabel", kGroup)
      .Field("_font", &CImageLabel::_font)
      .Field("_space", &CImageLabel::_space)
      .Field("_align", &CImageLabel::_align);
  // The custom UI graphics, with the fields templates author.
  platform::Types::Register<CPolygonGraphic, platform::MaskableGraphic>("CPolygonGraphic", kGroup)
      .Field("m_Texture", &CPolygonGraphic::m_Texture)
      .Field("sides", &CPolygonGraphic::sides)
      .Field("radius", &CPolygonGraphic::radius)
      .Field("rotation", &CPolygonGraphic::rotation)
      .Field("fill", &CPolygonGraphic::fill)
      .Field("thickness", &CPolygonGraphic::thickness)
      .Field("VerticesDistances", &CPolygonGraphic::VerticesDistances);
  platform::Types::Register<CEffect, platform::MaskableGraphic>("CEffect", kGroup);
  // Shares the base RawImage with CTexture but is not derived from it, so fields such as _path and
  // autoSnap do not exist here.
  platform::Types::Register<CRenderTexture, platform::RawImage>("CRenderTexture", kGroup);
  // Texture and sprite are registered side by side, and nothing here chooses between them when a
  // template sets both.
  platform::Types::Register<CParticleGraphic, platform::MaskableGraphic>("CParticleGraphic", kGroup)
      .Field("particleTexture", &CParticleGraphic::particleTexture)
      .Field("particleSprite", &CParticleGraphic::particleSprite);
}

}  // namespace kova::uikit
