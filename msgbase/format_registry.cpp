/*
 * Keeps one shared list of pointers to format descriptions, built on first use, which both lookups
 * scan from the front and a scoped registration extends for its lifetime.
 */
#include "msgbase/format_registry.h"

#include <algorithm>
#include <cctype>

namespace msgbase {

// The formats the build lists; defined in the generated registered_formats.cpp.
const std::vector<const MessageBaseFormat*>& BuiltFormats();

namespace {

std::vector<const MessageBaseFormat*>& Formats() {
  static std::vector<const MessageBaseFormat*> formats = [] {
    // A copy, since the built list is const while this one is sorted and later grows.
    std::vector<const MessageBaseFormat*> built = BuiltFormats();
    std::sort(built.begin(), built.end(), [](auto a, auto b) { return a->style < b->style; });
    return built;
  }();
  return formats;
}

}  // namespace

const std::vector<const MessageBaseFormat*>& RegisteredFormats() { return Formats(); }

const MessageBaseFormat* FormatByLetter(char letter) {
  // toupper is undefined for negative values, which a plain char above 127 can be.
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  for (const MessageBaseFormat* f : Formats()) {
    if (f->letter == upper) return f;
  }
  return nullptr;
}

const MessageBaseFormat* FormatByStyle(int style) {
  for (const MessageBaseFormat* f : Formats()) {
    if (f->style == style) return f;
  }
  return nullptr;
}

ScopedFormatRegistration::ScopedFormatRegistration(const MessageBaseFormat& format) : format_(&format) {
  // Only the pointer is kept, so the format must outlive this object; growth can invalidate
  // iterators over RegisteredFormats().
  Formats().push_back(format_);
}

ScopedFormatRegistration::~ScopedFormatRegistration() {
  auto& formats = Formats();
  // Matches by address, not letter or style; the others keep their order.
  formats.erase(std::remove(formats.begin(), formats.end(), format_), formats.end());
}

}  // namespace msgbase
