// Checks a format's table of status texts against the codes the format answers
// (its constants): none is left without a text, and the table holds nothing else.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <span>

#include "msgbase/common/status_text.h"

namespace msgbasetest {

inline void ExpectTableCovers(std::span<const msgbase::StatusTextEntry> table,
                              std::initializer_list<msgbase::Status> codes) {
  std::set<msgbase::Status> answered(codes);
  for (const msgbase::Status code : answered) {
    const char* text = msgbase::FindStatusText(table, code);
    ASSERT_NE(text, nullptr) << "code " << code << " has no text";
    EXPECT_NE(std::string(text), "") << code;
  }
  for (const msgbase::StatusTextEntry& e : table) {
    EXPECT_EQ(answered.count(e.code), 1u) << "the table names code " << e.code << ", which the format never answers";
  }
}

}  // namespace msgbasetest
