/*
 * Checks a symbol font that maps text keys to sprite names, and the atlas that holds the sprites.
 * The font keeps its keys and values in two parallel lists; edits must change both together, and
 * matching walks them in list order. Tests edit the font and compare the lists, match keys at
 * offsets in a text, and look sprites up in an atlas. In editor mode an edit that changes
 * something also records the font's object with the host.
 */
#include "uikit/widgets/c_font.h"

#include <gtest/gtest.h>

#include "tests/uikit/support/toolkit_fixture.h"
#include "tests/uikit/widgets/atlas_samples.h"
#include "uikit/agent/kova_ui_agent.h"

namespace kova {
namespace {

class SymbolFontTest : public testing::ToolkitFixture {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    font = platform::GameObject::Create("Digits")->AddComponent<CFont>();
  }
  CFont* font = nullptr;
};

TEST_F(SymbolFontTest, TheFirstListedKeyThatFitsWins) {
  font->AddSymbol("1", "one");
  font->AddSymbol("10", "ten");
  font->AddSymbol("ab", "pair");
  font->AddSymbol("\xF0\x9F\x98\x80", "smile");  // one character, two UTF-16 units
  struct Case {
    std::string text;
    int offset;
    int textLength;
    std::string match;
  };
  const Case cases[] = {
      {"10", 0, 2, "one"},                       // "1" is listed before "10"
      {"x10", 1, 3, "one"},
      {"xab", 1, 3, "pair"},
      {"xab", 2, 3, ""},                         // "ab" is longer than what is left
      {"xa", 1, 2, ""},
      {"ab", 0, 1, ""},                          // the length given, not the text's, bounds the keys
      {"zz", 0, 2, ""},
      {"a\xF0\x9F\x98\x80", 1, 3, "smile"},
      {"a\xF0\x9F\x98\x80", 1, 2, ""},           // only one unit left: the pair does not fit
      {"ab", 0, 9, "pair"},                      // a length beyond the text finds what the text holds
      {"1", -1, 1, ""},
  };
  for (const Case& c : cases) {
    // Offsets and lengths count UTF-16 units, not bytes or characters. The length bounds the end
    // of the match: in "xab" at offset 1 with length 3, two units are left and "ab" fits, while at
    // offset 2 only one is left.
    EXPECT_EQ(font->MatchSymbol(c.text, c.offset, c.textLength), c.match)
        << "'" << c.text << "' at " << c.offset << " of " << c.textLength;
  }
}

TEST_F(SymbolFontTest, EditingKeepsTheListsInStepAndIgnoresUnknownKeys) {
  font->AddSymbol("a", "sa");
  font->AddSymbol("b", "sb");
  font->AddSymbol("a", "other");  // an existing key changes nothing
  EXPECT_EQ(font->keyList, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(font->valueList, (std::vector<std::string>{"sa", "sb"}));

  // Renaming keeps the entry's place and its value: "c" takes index 0 and still maps to "sa". The
  // place matters because earlier keys win a match.
  font->RenameSymbol("a", "c");
  font->ChangeSymbol("b", "sb2");
  font->RemoveSymbol("missing");
  font->RenameSymbol("missing", "d");
  font->ChangeSymbol("missing", "x");
  EXPECT_EQ(font->keyList, (std::vector<std::string>{"c", "b"}));
  EXPECT_EQ(font->valueList, (std::vector<std::string>{"sa", "sb2"}));
  EXPECT_EQ(font->GetSymbol("b"), 1);
  // An unknown key gives -1, and after the rename the old name is unknown.
  EXPECT_EQ(font->GetSymbol("a"), -1);

  font->RemoveSymbol("c");
  EXPECT_EQ(font->keyList, std::vector<std::string>{"b"});
  // Removing a key takes the value at the same index with it, so "b" still pairs with "sb2".
  EXPECT_EQ(font->valueList, std::vector<std::string>{"sb2"});
}

TEST_F(SymbolFontTest, ChangesMarkTheFontOnlyInEditorMode) {
  font->AddSymbol("a", "sa");
  EXPECT_TRUE(host().dirtied.empty());
  KovaUIAgent::IsEditorMode = true;
  font->AddSymbol("b", "sb");
  font->RemoveSymbol("a");
  font->AddSymbol("b", "again");  // unchanged: not marked
  // Two edits changed something in editor mode, so there are two entries, and each names the
  // font's game object rather than the component.
  EXPECT_EQ(host().dirtied, (std::vector<platform::Object*>{font->gameObject(), font->gameObject()}));
}

TEST_F(SymbolFontTest, AtlasLooksSpritesUpByExactNameAndSkipsDestroyedOnes) {
  auto* atlas = platform::GameObject::Create("common")->AddComponent<CAtlas>();
  platform::Sprite* first = testing::MakeSprite({"a", 4, 4});
  platform::Sprite* twin = testing::MakeSprite({"a", 8, 8});
  platform::Sprite* gone = testing::MakeSprite({"g", 4, 4});
  atlas->AddSprite(gone);
  atlas->AddSprite(first);
  atlas->AddSprite(twin);
  // The sprite is destroyed after it was added, so the atlas has to pass over an entry whose
  // object is gone.
  platform::Object::DestroyImmediate(gone);
  struct Case {
    const char* name;
    platform::Sprite* found;
  };
  // Of the two sprites named "a" the one added first is found, and the upper-case "A" finds
  // neither.
  const Case cases[] = {{"", nullptr}, {"A", nullptr}, {"a", first}, {"g", nullptr}, {"missing", nullptr}};
  for (const Case& c : cases) EXPECT_EQ(atlas->GetSprite(c.name), c.found) << c.name;
}

TEST_F(SymbolFontTest, ADestroyedAtlasUnloadsItsTexture) {
  auto* atlas = platform::GameObject::Create("common")->AddComponent<CAtlas>();
  auto* texture = platform::Object::Create<platform::Texture2D>(4, 4);
  atlas->mainTexture = texture;
  atlas->AddSprite(testing::MakeSprite({"a", 4, 4}, texture));
  font->atlas = atlas;
  platform::Object::DestroyImmediate(atlas->gameObject());
  EXPECT_FALSE(texture->isReadable());
  // The font's atlas reference reads as null once the atlas is destroyed, so it does not dangle.
  EXPECT_EQ(font->atlas.Get(), nullptr);
}

}  // namespace
}  // namespace kova
