// The library as a program binds to it: loaded by path, each routine found by
// its exported name, and the ordinal of each name as the Windows programs expect.
// This program does not link the library; it only loads it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "util/wrmrdll_exports.h"

namespace {

// The published interface, written out here rather than taken from the library.
const std::map<std::uint16_t, std::string> kPublishedOrdinals = {
    {1, "LOCASE"},         {2, "PADRIGHT"},          {3, "PADLEFT"},       {4, "STRIPLEAD"},
    {5, "STRIPTRAIL"},     {6, "STRIPBOTH"},         {7, "UPPER"},         {8, "LOWER"},
    {9, "PROPER"},         {10, "WWRAP"},            {11, "EXTRACTWORD"},  {12, "WORDCOUNT"},
    {13, "COMMASTR"},      {14, "LONG2STR"},         {15, "BIN2STR"},      {16, "STR2BIN"},
    {17, "STR2LONG"},      {18, "HEXLONG"},          {19, "HEXSTR"},       {20, "HEXBYTE"},
    {21, "DATESTR"},       {22, "TIMESTR"},          {23, "ADDBACKSLASH"}, {24, "WITHBACKSLASH"},
    {25, "FORMATTEDDATE"}, {27, "FORMATTEDDOSDATE"}, {28, "DOWSTR"},       {29, "DOWSHORTSTR"},
    {30, "REFORMATDATE"},  {31, "LONGDATE"},         {32, "TIMESTR2WORD"}, {33, "WORD2TIMESTR"},
    {34, "MONTHSTR"},      {35, "AZ2STR"},           {36, "STR2AZ"},       {37, "MKDATETOSTR"},
    {38, "STRTOMKDATE"},   {39, "CLEANCHAR"},        {40, "ISNUMERIC"},    {41, "INTTOSTR"},
    {42, "UNIXTIME"},      {43, "SHOWERROR"},
};

// Every test loads the library anew and closes it afterwards. RTLD_NOW resolves what the library
// needs at once, so a missing symbol fails in SetUp and not in the middle of a call. RTLD_LOCAL
// keeps its names out of the global scope, so they are looked up through the handle.
class LoadedLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    handle_ = dlopen(WRMRDLL_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
  }
  void TearDown() override {
    // TearDown also runs when the load failed, and the handle is null then.
    if (handle_ != nullptr) dlclose(handle_);
  }
  void* Symbol(const std::string& name) const { return dlsym(handle_, name.c_str()); }

  void* handle_ = nullptr;
};

TEST_F(LoadedLibrary, EveryPublishedNameResolves) {
  // The list runs to 43 without 26, which makes 42. A map drops a repeated key, so an ordinal
  // typed twice above would show here as a smaller count.
  ASSERT_EQ(kPublishedOrdinals.size(), 42u);
  for (const auto& [ordinal, name] : kPublishedOrdinals) {
    EXPECT_NE(Symbol(name), nullptr) << name << " (ordinal " << ordinal << ")";
  }
}

TEST_F(LoadedLibrary, OrdinalTableMatchesThePublishedOrdinals) {
  const auto* table = static_cast<const WrmrExportOrdinal*>(Symbol("wrmrdll_export_ordinals"));
  ASSERT_NE(table, nullptr);
  std::map<std::uint16_t, std::string> inLibrary;
  // The count comes from the header, so it must match the length of the table in the library; a
  // larger one would read past its end.
  for (int i = 0; i < WRMRDLL_EXPORT_COUNT; ++i) {
    // This must stop the test, because the next statement builds a string from the name.
    ASSERT_NE(table[i].name, nullptr) << i;
    // emplace leaves an existing entry alone and reports false, which is how a repeated ordinal is
    // noticed.
    EXPECT_TRUE(inLibrary.emplace(table[i].ordinal, table[i].name).second)
        << "ordinal " << table[i].ordinal << " appears twice";
  }
  EXPECT_EQ(inLibrary, kPublishedOrdinals);
  EXPECT_EQ(inLibrary.count(26), 0u);
}

TEST_F(LoadedLibrary, RoutinesWorkThroughTheirAddresses) {
  using UnixTimeFn = std::uint32_t (*)(std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t,
                                       std::uint16_t, std::uint16_t);
  using PadRightFn = void (*)(unsigned char*, const unsigned char*, char, std::uint16_t);
  // dlsym knows only the name, so nothing checks the function types above against the library;
  // they must be changed along with the exported signatures.
  auto unixTime = reinterpret_cast<UnixTimeFn>(Symbol("UNIXTIME"));
  auto padRight = reinterpret_cast<PadRightFn>(Symbol("PADRIGHT"));
  ASSERT_NE(unixTime, nullptr);
  ASSERT_NE(padRight, nullptr);
  EXPECT_EQ(unixTime(1994, 3, 1, 12, 0, 0), 762523200U);
  unsigned char result[256] = {};
  // The argument is a length-prefixed string built by hand: length 2, then the two letters, with
  // no NUL.
  const unsigned char ab[] = {2, 'a', 'b'};
  padRight(result, ab, '.', 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(result + 1), result[0]), "ab..");
}

}  // namespace
