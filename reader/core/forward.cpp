// Map: the forward dialog's check; the forward command.
#include "reader/core/forward.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "msgbase/area_id.h"
#include "msgbase/common/address.h"
#include "msgbase/open_area.h"
#include "reader/core/composition.h"
#include "reader/core/reply.h"
#include "shared/charset.h"
#include "shared/settings.h"
#include "util/wrmrdll.h"

namespace reader {
namespace {

using platform::MessageBoxAnswer;
using platform::MessageBoxButtons;
using platform::MessageBoxIcon;

// Pads to at least four hex digits and leaves the "U+" to the caller: 0xE9 gives "00E9", 0x1F600
// gives "1F600". Even a full 32-bit value needs only eight digits and the NUL.
std::string CodePointText(char32_t c) {
  char hex[16];
  (void)std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(c));
  return hex;
}

}  // namespace

// Answers the first problem found, or nothing when the addressee will do. The aka is checked only
// when akaAsked is set, so outside netmail its content does not matter.
std::optional<std::string> ForwardAddresseeProblem(const ForwardAddressee& a, bool akaAsked) {
  for (const char c : a.name) {
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there,
    // and an accented name would be refused as a control character.
    if (static_cast<unsigned char>(c) < ' ') return "Invalid character in name";
  }
  if (wrmrdll::STRIPBOTH(a.name, ' ').empty()) return "Fill in the name to forward the message to";
  // Netmail without a full address reaches nobody.
  if (akaAsked && !msgbase::ParseTypedAddress(a.aka, msgbase::AddressForm::Full)) return msgbase::NotAnAddressText("Aka", a.aka);
  return std::nullopt;
}

// The dialog's check, handed to it by AskForwardTarget: it shows the problem over the owner window
// and answers false, or answers true without a box.
bool AcceptForwardAddressee(const ForwardAddressee& addressee, bool akaAsked, platform::WindowHandle owner) {
  const std::optional<std::string> problem = ForwardAddresseeProblem(addressee, akaAsked);
  if (problem) platform::ShowMessageBox(owner, *problem, "Data error", MessageBoxButtons::Ok, MessageBoxIcon::Exclamation);
  return !problem;
}

// Settles area and addressee once, so that ForwardMessages can use one answer for a whole list.
// Only a cancelled addressee dialog gives nothing; answering No, or picking no area, keeps the
// current area as the target.
std::optional<ForwardTarget> AskForwardTarget(WritingDesk& desk, ForwardDialog& dialog) {
  const WritingContext& c = desk.Context();
  std::size_t targetArea = c.currentArea;
  if (platform::ShowMessageBox(c.owner, "Forward to another area ???\r\nWrenmoor", "Question",
                               MessageBoxButtons::YesNo, MessageBoxIcon::Exclamation) == MessageBoxAnswer::Yes) {
    if (const std::size_t chosen = desk.PickArea(AreaPickKind::ChangeArea); chosen != 0) targetArea = chosen;
  }
  // The area must be settled before the dialog opens, because its mail type decides whether an aka
  // is asked for and checked.
  const bool netmailTarget = desk.Area(targetArea).MailType == areas::kNetmail;
  const std::optional<ForwardAddressee> addressee = dialog.AskAddressee(
      netmailTarget, [&c, netmailTarget](const ForwardAddressee& a) { return AcceptForwardAddressee(a, netmailTarget, c.owner); });
  if (!addressee) return std::nullopt;
  return ForwardTarget{targetArea, *addressee};
}

// Forwards the message on screen. When the user cancels, the outcome is a default one and no box
// appears.
WritingOutcome ForwardShownMessage(WritingDesk& desk, ForwardDialog& dialog, const SaveClocks& clocks,
                                   const EditorRun& edit) {
  const std::optional<ForwardTarget> target = AskForwardTarget(desk, dialog);
  if (!target) return {};
  return ForwardTo(desk, *target, clocks, edit);
}

// Asks for the target once and then sends the messages one by one through ForwardTo, which works
// on the message PrepareMessage has made the current one. The outcome sums up the whole run.
WritingOutcome ForwardMessages(WritingDesk& desk, const std::vector<msgbase::MessageNumber>& numbers,
                               ForwardDialog& dialog, const SaveClocks& clocks, const EditorRun& edit) {
  // The question and the dialog speak of the first message still there.
  std::size_t first = 0;
  while (first < numbers.size() && !desk.PrepareMessage(numbers[first])) ++first;
  // An empty list ends here too, since first and size are then both 0.
  if (first == numbers.size()) {
    platform::ShowMessageBox(desk.Context().owner, "The messages are not in this area (any more).", "Error",
                             MessageBoxButtons::Ok, MessageBoxIcon::Exclamation);
    WritingOutcome gone;
    gone.result = WritingResult::Failed;
    return gone;
  }
  const std::optional<ForwardTarget> target = AskForwardTarget(desk, dialog);
  if (!target) return {};
  WritingOutcome all;
  for (std::size_t i = first; i < numbers.size(); ++i) {
    // The first message was prepared by the search above, before the questions, so it is not
    // prepared a second time.
    if (i > first && !desk.PrepareMessage(numbers[i])) continue;  // gone meanwhile: the others go on
    const WritingOutcome one = ForwardTo(desk, *target, clocks, edit);
    // A saved message always replaces the summary, an unsaved one only while nothing has been
    // saved. With Saved then Failed the run reports Saved, with the first message's number and
    // area. The origin is carried over when the newer outcome has none.
    if (one.result == WritingResult::Saved || all.result != WritingResult::Saved) {
      const std::optional<WritingOutcome::Origin> origin = all.origin;
      all = one;
      if (!all.origin) all.origin = origin;
    }
    // A box has said why; the next would say the same (the target's Aka, its base).
    if (one.result == WritingResult::Failed) break;
  }
  return all;
}

// Builds the forwarded text from the open source base, then takes one of two ways: the editor,
// which gets the text as a job, or a direct store into the target area. Everything needed from the
// source is read before the current area is closed for the store.
WritingOutcome ForwardTo(WritingDesk& desk, const ForwardTarget& target, const SaveClocks& clocks,
                         const EditorRun& edit) {
  const WritingContext& c = desk.Context();
  const MessageDisplay& d = c.shown;
  const auto box = [&c](const std::string& text, const std::string& caption, MessageBoxIcon icon) {
    platform::ShowMessageBox(c.owner, text, caption, MessageBoxButtons::Ok, icon);
  };
  const auto decodeDefault = [&c](const std::string& bytes) { return charset::TextToUtf8(bytes, c.defaultCharset); };
  const std::size_t targetArea = target.area;
  const bool netmailTarget = targetArea != 0 && desk.Area(targetArea).MailType == areas::kNetmail;
  const ForwardAddressee* addressee = &target.addressee;

  // The forwarded message is the one shown; the base may have been moved.
  msgbase::MessageBase* source = desk.FindShownMessage();
  if (source == nullptr) {
    box("Message " + wrmrdll::LONG2STR(d.messageNumber) + " is not in this area (any more).", "Error",
        MessageBoxIcon::Exclamation);
    WritingOutcome gone;
    // Failed, not a default outcome: it also makes ForwardMessages stop its loop.
    gone.result = WritingResult::Failed;
    return gone;
  }
  source->ReadHeader();
  const areas::AreaEntry& sourceArea = desk.Area(c.currentArea);
  ForwardValues v;
  // The forwarded message's own sender and addressee ("Originally to : All").
  v.fromName = c.Decode(d.fromName);
  v.toName = c.Decode(d.toName);
  v.areaName = decodeDefault(sourceArea.AreaName);
  v.msgbaseStyle = sourceArea.MsgbaseStyle;
  v.mailType = sourceArea.MailType;
  v.date = c.Decode(d.date);
  std::vector<std::string> templates;
  // Template lines are numbered from 1, and kForwardLineCount itself is included.
  for (int n = 1; n <= settings::kForwardLineCount; ++n) {
    templates.push_back(decodeDefault(settings::Read(settings::reader::ForwardLine(n))));
  }
  Draft draft;
  // The source text is read in the message's own character set; the default one steps in only when
  // the message shows none.
  draft.body = BuildForwardText(*source, d.charset.empty() ? c.defaultCharset : d.charset, templates, v);
  draft.toName = addressee->name;
  // Outside netmail there is no address to send to, and a single blank stands in the field.
  draft.toAddress = netmailTarget ? addressee->aka : " ";
  draft.fromName = decodeDefault(c.userName);
  draft.subject = c.Decode(d.subject);
  draft.date = c.Decode(d.date);
  const std::string charset = AnsweredCharset(c);

  if (addressee->editFirst) {
    // The user adds a note above the forwarded text and saves it as a new message.
    EditorJob job;
    job.targetArea = targetArea;
    job.charset = charset;
    job.buffer.fromName = draft.fromName;
    job.buffer.toName = draft.toName;
    job.buffer.subject = draft.subject;
    job.buffer.fromAddress = desk.Area(targetArea).Aka;
    job.buffer.toAddress = netmailTarget ? addressee->aka : "";
    // The leading line end leaves an empty first line for the note, and the editor starts in the
    // body.
    job.buffer.body = "\n" + charset::WithLineEnds(draft.body, "\n");
    job.start = EditorStart{EditField::Body, false};
    // The editor's outcome is passed on as it is; the direct store below is not reached.
    return edit(job);
  }

  WritingOutcome outcome;
  // Failed until the store succeeds, so the early returns below, which leave only the lambda, need
  // not set a result.
  outcome.result = WritingResult::Failed;
  desk.WithCurrentAreaClosed([&] {
    const areas::AreaEntry& target = desk.Area(targetArea);
    draft.fromAddress = target.Aka;
    // Tested before the target base is opened, so this return leaves nothing to close.
    if (!msgbase::ParseTypedAddress(target.Aka, msgbase::AddressForm::Full)) {
      // The sender's address is the area's; only the configuration program can mend it.
      box(msgbase::NotAnAddressText("The Aka of area " + decodeDefault(target.AreaName), target.Aka) +
              "\r\nCorrect it in the configuration program. The message is not forwarded.",
          "Error", MessageBoxIcon::Stop);
      return;
    }
    std::unique_ptr<msgbase::MessageBase> base;
    if (std::string why; !msgbase::OpenArea(msgbase::BuildAreaId(target), base, &why)) {
      box("Unable to save message \r\nThe message base of " + decodeDefault(target.AreaName) +
              " cannot be opened.\r\n" + why,
          "Error", MessageBoxIcon::Stop);
      return;
    }
    SaveTarget t;
    // Only borrowed: the unique_ptr keeps the base, which must stay open until SaveForward has
    // returned.
    t.base = base.get();
    t.area = target;
    t.charset = charset;
    t.recordCharset = c.defaultCharset;
    t.clock = clocks.now;
    t.tzutc = c.tzutc;
    t.utcOffset = clocks.utcOffset;
    // Checked before anything is written: one character that does not fit stops the whole message,
    // and the box names the character and its field.
    if (const std::optional<EncodingProblem> problem = CheckEncodable(draft, t)) {
      box("The forwarded message holds a character (U+" + CodePointText(problem->character) + ", in the " +
              problem->field + ") that the character set " + charset + " cannot hold.\r\nThe message is not forwarded.",
          "error", MessageBoxIcon::Stop);
    } else if (const SaveResult saved = SaveForward(t, draft); saved.saved) {
      // A failed store has said "Unable to save message " itself.
      outcome.result = WritingResult::Saved;
      outcome.savedNumber = saved.number;
      outcome.savedArea = targetArea;
      outcome.lastReadMoved = saved.lastReadMoved;
    }
    (void)msgbase::CloseArea(base);  // the store was answered on its own: nothing is left to lose
  });
  return outcome;
}

}  // namespace reader
