/*
 * Checks how the text of an update reply becomes an UpdateReply, without a server or the update
 * flow. Each JSON sample goes through Read() and the resulting fields are compared, from the top
 * level down to the entries of UpdateList. Unusable values are expected as empty text or an empty
 * optional, and a bad entry stays in the list with its faulty parts unset. The last test covers
 * the separate rule for which addresses may be used at all.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "boot/update/update_reply.h"

namespace kova::testing {
namespace {

// Upper and lower case are mixed on purpose: an entry's sign is expected back in lower case, as in
// kLowerSign.
constexpr const char* kSign = "0123456789abcdef0123456789ABCDEF";
constexpr const char* kLowerSign = "0123456789abcdef0123456789abcdef";

UpdateReply Read(const std::string& text) { return ReadUpdateReply(platform::ParseJson(text)); }

// Fields are read the same from a JSON number or its text: code 301 becomes "301" and size "4096"
// becomes 4096. A null resStatic reads as an empty text.
TEST(UpdateReplyTest, TopFieldsReadInTheirTextForm) {
  const UpdateReply reply = Read(
      R"({"code":301,"upf":"u1","srcIp":"10.0.0.2","resStatic":null,"appResourceUrl":"https://store/app",)"
      R"("newPacket":"https://cdn/app.apk","newPacket2":"https://cdn2/app.apk","sign":"ab","size":"4096"})");
  EXPECT_EQ(reply.code, "301");
  EXPECT_EQ(reply.upf, "u1");
  EXPECT_EQ(reply.srcIp, "10.0.0.2");
  EXPECT_EQ(reply.resStatic, "");
  EXPECT_EQ(reply.appResourceUrl, "https://store/app");
  EXPECT_EQ(reply.newPacket, "https://cdn/app.apk");
  EXPECT_EQ(reply.newPacket2, "https://cdn2/app.apk");
  EXPECT_EQ(reply.sign, "ab");  // the whole package's sign is the downloader's exact check
  EXPECT_EQ(reply.size, 4096);
  EXPECT_EQ(reply.list, UpdateReply::List::Absent);
}

// Null counts as Absent, just like a missing list, while an object or a text is NotArray. An empty
// array is still Array, so the list kind and the number of entries have to be looked at
// separately.
TEST(UpdateReplyTest, WhatIsNoObjectOrNoListReadsAsEmpty) {
  struct Case {
    const char* reply;
    UpdateReply::List list;
  };
  const Case cases[] = {
      {"[1,2,3]", UpdateReply::List::Absent},
      {R"("code")", UpdateReply::List::Absent},
      {"null", UpdateReply::List::Absent},
      {R"({"code":"302"})", UpdateReply::List::Absent},
      {R"({"code":"302","UpdateList":null})", UpdateReply::List::Absent},
      {R"({"code":"302","UpdateList":{"url":"https://cdn/p.zip"}})", UpdateReply::List::NotArray},
      {R"({"code":"302","UpdateList":"[]"})", UpdateReply::List::NotArray},
      {R"({"code":"302","UpdateList":[]})", UpdateReply::List::Array},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    const UpdateReply reply = Read(c.reply);
    EXPECT_EQ(reply.list, c.list);
    EXPECT_TRUE(reply.entries.empty());
    // A size that was not sent is unset rather than 0.
    EXPECT_EQ(reply.size, std::nullopt);
  }
}

TEST(UpdateReplyTest, ListEntriesAreCheckedOneByOne) {
  // Expected result for one entry. Sign, size and version are judged independently, so one bad
  // value leaves the other two readable.
  struct Case {
    std::string entry;
    std::optional<std::string> sign;
    std::optional<std::int32_t> size;
    std::optional<std::int32_t> version;
    // The property BadNumber() should name, null when both numbers are good. Size is named before
    // version: the entry 5 has neither and gives "size". A bad sign alone is not reported here.
    const char* badNumber;
  };
  // Ends in a comma, so it can open an object in front of the number fields. The limit shows in
  // the sizes below: 2147483647 is the largest 32-bit value and is kept, 2147483648 is one more
  // and is dropped.
  const std::string sign = std::string(R"("sign":")") + kSign + R"(",)";
  const Case cases[] = {
      {"{" + sign + R"("size":12,"version":"7"})", kLowerSign, 12, 7, nullptr},
      {"{" + sign + R"("size":"2147483647","version":-3})", kLowerSign, 2147483647, -3, nullptr},
      // Numbers: 32-bit integers only, in a JSON number or its text.
      {"{" + sign + R"("size":"12a","version":1})", kLowerSign, std::nullopt, 1, "size"},
      {"{" + sign + R"("size":2147483648,"version":1})", kLowerSign, std::nullopt, 1, "size"},
      {"{" + sign + R"("size":1.5,"version":1})", kLowerSign, std::nullopt, 1, "size"},
      {"{" + sign + R"("size":" 12","version":1})", kLowerSign, std::nullopt, 1, "size"},
      {"{" + sign + R"("size":true,"version":1})", kLowerSign, std::nullopt, 1, "size"},
      {"{" + sign + R"("size":[12],"version":1})", kLowerSign, std::nullopt, 1, "size"},
      {"{" + sign + R"("size":5,"version":"v2"})", kLowerSign, 5, std::nullopt, "version"},
      {"{" + sign + R"("size":5,"version":null})", kLowerSign, 5, std::nullopt, "version"},
      {"{" + sign + R"("size":5})", kLowerSign, 5, std::nullopt, "version"},
      {"{" + sign + R"("version":5})", kLowerSign, std::nullopt, 5, "size"},
      // The sign: exactly 32 hexadecimal digits.
      {R"({"sign":"abc","size":5,"version":3})", std::nullopt, 5, 3, nullptr},
      {R"({"size":5,"version":3})", std::nullopt, 5, 3, nullptr},
      {R"({"sign":"0123456789abcdef0123456789abcdeg","size":5,"version":3})", std::nullopt, 5, 3, nullptr},
      {R"({"sign":"0123456789abcdef0123456789abcdef0","size":5,"version":3})", std::nullopt, 5, 3, nullptr},
      {R"({"sign":" 123456789abcdef0123456789abcdef","size":5,"version":3})", std::nullopt, 5, 3, nullptr},
      // An entry that is no object has nothing usable.
      {"5", std::nullopt, std::nullopt, std::nullopt, "size"},
      {R"("https://cdn/p.zip")", std::nullopt, std::nullopt, std::nullopt, "size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const UpdateReply reply = Read(R"({"code":"302","UpdateList":[)" + c.entry + "]}");
    ASSERT_EQ(reply.list, UpdateReply::List::Array);
    // Must stop the test on failure, since entries[0] is read next.
    ASSERT_EQ(reply.entries.size(), 1u);
    const UpdateEntry& entry = reply.entries[0];
    EXPECT_EQ(entry.sign, c.sign);
    EXPECT_EQ(entry.size, c.size);
    EXPECT_EQ(entry.version, c.version);
    if (c.badNumber == nullptr) {
      EXPECT_EQ(entry.BadNumber(), nullptr);
    } else {
      ASSERT_NE(entry.BadNumber(), nullptr);
      // Compares the text; EXPECT_EQ on two char pointers would compare their addresses.
      EXPECT_STREQ(entry.BadNumber(), c.badNumber);
    }
  }
}

// None of these entries has a sign, yet they stay in the list. A url given as the number 7 reads
// as "7", and a missing or null url2 as an empty text.
TEST(UpdateReplyTest, EntriesKeepTheirListOrderAndAddresses) {
  const UpdateReply reply = Read(R"({"code":"302","UpdateList":[)"
                                 R"({"url":"https://a/1.zip","url2":"https://b/1.zip","size":1,"version":2},)"
                                 R"({"url":"https://a/2.zip","size":3,"version":4},)"
                                 R"({"url":7,"url2":null,"size":5,"version":6}]})");
  ASSERT_EQ(reply.entries.size(), 3u);
  // Collected in list order, so one comparison checks order, count and values together.
  std::vector<std::string> urls, urls2;
  for (const UpdateEntry& entry : reply.entries) {
    urls.push_back(entry.url);
    urls2.push_back(entry.url2);
  }
  EXPECT_EQ(urls, (std::vector<std::string>{"https://a/1.zip", "https://a/2.zip", "7"}));
  EXPECT_EQ(urls2, (std::vector<std::string>{"https://b/1.zip", "", ""}));
  EXPECT_EQ(reply.entries[2].version, 6);
}

// The scheme is matched without regard to case and needs both slashes, so "https:/cdn" fails.
// Nothing is trimmed: a leading space is enough to refuse an https address. The flag makes a
// difference for http alone; ftp, file and empty addresses fail either way.
TEST(UpdateReplyTest, AcceptedAddresses) {
  struct Case {
    const char* url;
    bool release;  // accepted when http is not allowed
    bool debug;    // accepted when it is
  };
  const Case cases[] = {
      {"https://cdn/p.zip", true, true},   {"HTTPS://cdn/p.zip", true, true}, {"http://cdn/p.zip", false, true},
      {"Http://cdn/p.zip", false, true},   {"ftp://cdn/p.zip", false, false}, {"file:///etc/passwd", false, false},
      {"", false, false},                  {"https:/cdn", false, false},      {" https://cdn/p.zip", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // The second argument says whether plain http is allowed.
    EXPECT_EQ(IsAcceptedAddress(c.url, false), c.release);
    EXPECT_EQ(IsAcceptedAddress(c.url, true), c.debug);
  }
}

}  // namespace
}  // namespace kova::testing
