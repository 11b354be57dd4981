#include "fidonet/outgoing_message.h"

namespace fidonet {

StoreResult StoreMessage(msgbase::MessageBase& base, const OutgoingMessage& m) {
  // Ezycom marks echomail and netmail for export differently: the kind first.
  base.SetMailKind(m.kind);
  base.StartNewMessage();
  base.SetUnsent(m.unsent);
  const Attributes& a = m.attributes;
  base.SetPrivate(a.isPrivate);
  base.SetLocal(a.local);
  base.SetCrash(a.crash);
  base.SetFileAttach(a.fileAttached);
  base.SetFileRequest(a.fileRequest);
  base.SetKillSent(a.killSent);
  base.SetSent(a.sent);
  base.SetReceived(a.received);
  base.SetReceiptRequest(a.receiptRequest);
  base.SetAuditRequest(a.auditRequest);
  base.SetIsReceipt(a.isReceipt);
  base.SetFromName(m.fromName);
  base.SetToName(m.toName);
  base.SetSubject(m.subject);
  base.SetWritten(m.written);
  base.SetOrigAddress(m.orig);
  base.SetDestAddress(m.dest);
  base.SetReplyTo(m.replyTo);
  base.SetFirstReply(0);
  // Every control line goes through the base's kludge route: *.MSG, Hudson and
  // Ezycom keep it as a Ctrl-A line of the text, Squish in the frame's control
  // information, JAM as the header subfield its readers and tossers look for.
  for (const std::string& kludge : m.kludges) base.PutKludgeLine(kludge);
  for (const char c : m.text) base.PutChar(c);

  StoreResult result;
  result.status = base.WriteMessage();
  if (result.status == 0) result.number = base.GetMessageNumber();
  base.UnlockBase();
  return result;
}

}  // namespace fidonet
