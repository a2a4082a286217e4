/*
 * Registers the types scripts need to build and show rich text. Patterns come first, then the
 * HtmlUtil helpers that produce markup strings, then the emoji and animation components, and last
 * the label that takes the text through HtmlText. Pointer steps called on the label by a script
 * pass through ScriptPointerStep, which checks the record before the label sees it.
 */
#include "uikit/lua/richtext_binder.h"

#include "platform/lua.h"
#include "uikit/lua/script_pointer.h"
#include "uikit/richtext/c_emoji.h"
#include "uikit/richtext/c_rich_label.h"
#include "uikit/richtext/c_sprite_animation.h"
#include "uikit/richtext/html_util.h"

namespace kova {

namespace lua = platform::lua;
using platform::Regex;

void BindRichText(lua_State* L) {
  // No constructor is bound for Regex, so scripts make a pattern with Regex.New, which runs
  // HtmlUtil::NewRegex. The braces hold the values used for its last two arguments when a script
  // leaves them out: an empty Value and 0.
  lua::Class<Regex>(L, "Regex")
      .Static("New", &HtmlUtil::NewRegex, {platform::Value(), platform::Value(0)})
      .Property("Pattern", &Regex::Pattern)
      .Method("IsMatch", &Regex::IsMatch)
      .Method("Replace", &Regex::Replace);
  lua::Enum<RegexOption>(L, "RegexOptions",
                         {{"None", RegexOption::None},
                          {"IgnoreCase", RegexOption::IgnoreCase},
                          {"Multiline", RegexOption::Multiline},
                          {"Singleline", RegexOption::Singleline}});

  using S = std::string;
  using I = std::int32_t;
  // Overloads share one script name, and each cast picks the C++ form, because the address of an
  // overloaded function has no single type. Img, Link and Emo differ in argument count: Img takes
  // 1, 3 or 4, Link 2 or 4, Emo 1 or 3. Size's two forms both take 2 and differ in the type of the
  // second, so Size(text, 20) fits the integer form and Size(text, "20") the string form.
  lua::Class<HtmlUtil>(L, "HtmlUtil")
      .Constructor<>()
      .StaticField("EMO_INSTANCE", &HtmlUtil::EMO_INSTANCE)
      .StaticField("COLOR_SIGIN", &HtmlUtil::COLOR_SIGIN)
      .StaticField("SIZE_BRACKET", &HtmlUtil::SIZE_BRACKET)
      .StaticField("COLOR_BRACKET", &HtmlUtil::COLOR_BRACKET)
      .StaticField("BLANK", &HtmlUtil::BLANK)
      .StaticField("EMPTY_CLICK", &HtmlUtil::EMPTY_CLICK)
      .StaticField("allReg", &HtmlUtil::allReg)
      .StaticField("imgReg", &HtmlUtil::imgReg)
      .StaticField("aReg", &HtmlUtil::aReg)
      .StaticField("emoReg", &HtmlUtil::emoReg)
      .StaticField("COLOR_REX", &HtmlUtil::COLOR_REX)
      .StaticField("sizeBracketReg", &HtmlUtil::sizeBracketReg)
      .StaticProperty("MatchLimit", &HtmlUtil::MatchLimit, &HtmlUtil::SetMatchLimit)
      .Static("Color", &HtmlUtil::Color)
      .Static("Size", static_cast<S (*)(const S&, I)>(&HtmlUtil::Size))
      .Static("Size", static_cast<S (*)(const S&, const S&)>(&HtmlUtil::Size))
      .Static("Bold", &HtmlUtil::Bold)
      .Static("Italic", &HtmlUtil::Italic)
      .Static("Img", static_cast<S (*)(const S&, float, I, const S&)>(&HtmlUtil::Img))
      .Static("Img", static_cast<S (*)(const S&, float, I)>(&HtmlUtil::Img))
      .Static("Img", static_cast<S (*)(const S&)>(&HtmlUtil::Img))
      .Static("Link", static_cast<S (*)(const S&, const S&, const S&, bool)>(&HtmlUtil::Link))
      .Static("Link", static_cast<S (*)(const S&, const S&)>(&HtmlUtil::Link))
      .Static("Emo", static_cast<S (*)(const S&, float, I)>(&HtmlUtil::Emo))
      .Static("Emo", static_cast<S (*)(const S&)>(&HtmlUtil::Emo))
      .Static("ReplaceEmo", &HtmlUtil::ReplaceEmo)
      .Static("ReplaceSize", &HtmlUtil::ReplaceSize)
      .Static("ReplaceColor", &HtmlUtil::ReplaceColor)
      .Static("StringToColor", &HtmlUtil::StringToColor);

  // The constructor lets a script create an empty record and fill in its fields; the components
  // below have none bound here.
  lua::Class<Emoji>(L, "Emoji")
      .Constructor<>()
      .Field("name", &Emoji::name)
      .Field("prefix", &Emoji::prefix)
      .Field("fps", &Emoji::fps);
  // The fields are bound by member pointer, so assigning atlas, keyList or valueList from a script
  // does not go through AddEmoji, RemoveEmoji or ChangeEmoji.
  lua::Class<CEmoji, platform::Behaviour>(L, "CEmoji")
      .Method("AddEmoji", &CEmoji::AddEmoji)
      .Method("RemoveEmoji", &CEmoji::RemoveEmoji)
      .Method("ChangeEmoji", &CEmoji::ChangeEmoji)
      .Method("GetEmoji", &CEmoji::GetEmoji)
      .Method("MarkAsChanged", &CEmoji::MarkAsChanged)
      .Field("atlas", &CEmoji::atlas)
      .Field("keyList", &CEmoji::keyList)
      .Field("valueList", &CEmoji::valueList);
  // IsPlaying has a getter alone, so scripts can read the state but not assign it.
  lua::Class<CSpriteAnimation, platform::Behaviour>(L, "CSpriteAnimation")
      .Property("FramesPerSecond", &CSpriteAnimation::FramesPerSecond, &CSpriteAnimation::SetFramesPerSecond)
      .Property("NamePrefix", &CSpriteAnimation::NamePrefix, &CSpriteAnimation::SetNamePrefix)
      .Property("Loop", &CSpriteAnimation::Loop, &CSpriteAnimation::SetLoop)
      .Property("IsPlaying", &CSpriteAnimation::IsPlaying);

  // The three pointer steps take a shared record from the script, which keeps it alive for the
  // length of the call, and pass it on by reference. HtmlText goes through its setter, while
  // underLineOffY is written directly.
  lua::Class<CRichLabel, CLabel>(L, "CRichLabel")
      .Property("HtmlText", &CRichLabel::HtmlText, &CRichLabel::SetHtmlText)
      .Method("AddLink", &CRichLabel::AddLink)
      .Method("RemoveLink", &CRichLabel::RemoveLink)
      .Method("AddImageClick", &CRichLabel::AddImageClick)
      .Method("RemoveImageClick", &CRichLabel::RemoveImageClick)
      .Method("UpdateFontRelated", &CRichLabel::UpdateFontRelated)
      .Method("OnPointerDown", ScriptPointerStep<CRichLabel, &CRichLabel::OnPointerDown>())
      .Method("OnPointerUp", ScriptPointerStep<CRichLabel, &CRichLabel::OnPointerUp>())
      .Method("OnPointerClick", ScriptPointerStep<CRichLabel, &CRichLabel::OnPointerClick>())
      .Field("underLineOffY", &CRichLabel::underLineOffY);
  // The C++ enum is named at namespace scope, but its script name carries the CRichLabel prefix.
  // An enumerator added to the enum reaches scripts once it is listed here.
  lua::Enum<HtmlType>(L, "CRichLabel.HtmlType",
                      {{"Image", HtmlType::Image}, {"Link", HtmlType::Link}, {"Emoji", HtmlType::Emoji}});
  lua::Enum<AlignType>(L, "CRichLabel.AlignType",
                       {{"Bottom", AlignType::Bottom}, {"Center", AlignType::Center}, {"Top", AlignType::Top}});
}

}  // namespace kova
