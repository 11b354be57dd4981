// Cutting a message text held in memory into the lines the reader shows.
//
// MessageBase::GetLine does the same one GetChar at a time, which costs a
// virtual call or two per character; a format that holds the current text in
// memory hands it here and gets the very same lines from runs of characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace msgbase {

// The next line of `text` from `position`: up to its carriage return (taken,
// not returned), or `maxLength` characters cut back behind the last space
// when there is one. Line feeds and NULs are skipped; a line that goes on a
// wrapped one drops one leading space. `lastLineWrapped` is read and updated as
// GetLine keeps it. `ranOut` is set when the text ended before the line did
// (what a GetChar that finds nothing reports) and cleared otherwise.
// The line goes into `line` (what it held is replaced, its capacity kept), so
// that a reader walking many texts allocates nothing per line.
void CutScreenLine(std::string_view text, std::size_t& position, std::uint16_t maxLength, bool& lastLineWrapped,
                   bool& ranOut, std::string& line);

// The Ctrl-A lines at the head of `text`, each whole and ended by a carriage
// return, appended to `lines`: what MessageBase::ReadLeadingKludges gives, for
// a format that holds the start of a text in memory. `whole`: `text` is the
// whole text; else it is a beginning, and the answer is false when the kludge
// lines may go on past it (the caller then reads the whole text).
bool CutLeadingKludges(std::string_view text, bool whole, std::string& lines);

// How much of a text's start a format reads for CutLeadingKludges: the first
// look holds the kludge lines of nearly every message (MSGID, REPLY, PID and a
// few more are some hundred bytes); the second is made only when the first
// ends inside a kludge line, and the whole text is read only when that one
// does too. A thread build reads the start of every text of an area.
inline constexpr std::size_t kKludgeLooks[] = {128, 4096};

}  // namespace msgbase
