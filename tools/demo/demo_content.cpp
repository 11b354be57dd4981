/*
 * Builds the content of the demo in memory: the areas with their records, messages, reply links
 * and last-read marks; no file is opened here. DemoAreas calls one builder per area, and each
 * builder fills a record through Record and appends its messages, if it has any, in the order they
 * are to be stored. A reply is linked twice, by replyTo, a message's place in its area counted
 * from 1, and by a REPLY kludge that repeats the answered MSGID, so moving a message means
 * adjusting both. Strings are UTF-8; charset names the set a message is stored in.
 */
#include "tools/demo/demo_content.h"

#include <utility>

namespace demo {
namespace {

using msgbase::MessageAddress;

// Zone, net, node and point: 2:280/464.7 is the user, and the boss has the same numbers with point
// 0, which the text form leaves out, giving 2:280/464.
constexpr MessageAddress kPoint{2, 280, 464, 7};
constexpr MessageAddress kBoss{2, 280, 464, 0};

// The lines a tosser leaves under an echomail message: tear line, origin,
// SEEN-BY and PATH (the last as a kludge, Ctrl-A added when stored).
std::vector<std::string> EchoTail(const std::string& program, const std::string& origin, const MessageAddress& from) {
  // PATH holds net and node without zone or point: Marta at 2:280/5 gives 280/5, Olga at
  // 2:5020/1049.3 gives 5020/1049.
  const std::string node = std::to_string(from.net) + "/" + std::to_string(from.node);
  // The empty first entry keeps the text apart from the tear line. PATH carries its own \x01
  // because it travels in lines, unlike the entries of kludges, which are written without it.
  return {"", "--- " + program, " * Origin: " + origin + " (" + msgbase::AddressToText(from) + ")",
          "SEEN-BY: 280/464 1000 5020/52 1049", "\x01PATH: " + node + " 280/464"};
}

std::vector<std::string> Join(std::vector<std::string> text, const std::vector<std::string>& tail) {
  text.insert(text.end(), tail.begin(), tail.end());
  return text;
}

// For Marta and serial 8f00aa01 this gives MSGID: 2:280/5 8f00aa01. The REPLY kludges are typed by
// hand and must match such a result without its MSGID: prefix, or the thread names a message that
// does not exist.
std::string MsgId(const MessageAddress& from, const std::string& serial) {
  return "MSGID: " + msgbase::AddressToText(from) + " " + serial;
}

// Fills the fields in which the areas differ and gives them all the user's address. board depends
// on the format: a base name for JAM and Squish, a number for Hudson and Ezycom, empty for Fido.
// Areas that share a path must differ in board.
areas::AreaRecord Record(const std::string& name, const std::string& description, std::int16_t mailType,
                         std::uint8_t style, const std::string& path, const std::string& board) {
  areas::AreaRecord r;
  r.AreaName = name;
  r.Description = description;
  r.MailType = mailType;
  r.MsgbaseStyle = style;
  r.Path = path;
  r.BoardName = board;
  r.Aka = kUserAka;
  // Netmail has no origin line, so it is empty there; the other areas, the local one included,
  // share one.
  r.OriginLine = mailType == areas::kNetmail ? "" : "A wren's nest on the moor";
  return r;
}

// Mail between the user and the boss's system: a welcome, the user's answer and a list from
// AreaFix. The demo test expects message 1 to be private and not local, and message 2 to be local
// and sent.
DemoArea Netmail() {
  DemoArea area;
  area.record = Record("NETMAIL", "Netmail to and from this point", areas::kNetmail, areas::kStyleFido, "netmail/", "");
  // Designated initialisers must follow the order in which the struct declares its members, and a
  // field left out keeps its default.
  const DemoMessage welcome{
      .from = kBossName,
      .to = kUserName,
      .subject = "Your point number",
      .date = "12-07-26",
      .time = "09:15",
      .orig = kBoss,
      .dest = kPoint,
      .privateMail = true,
      .crash = true,
      .kludges = {"INTL 2:280/464 2:280/464", "TOPT 7", MsgId(kBoss, "6a1b2c3d"), "PID: GoldED+ 1.1.5",
                  "CHRS: CP437 2"},
      .lines = {"Hello Robin,", "", "Your point number is ready: 2:280/464.7. The session password is the one",
                "we agreed on the phone; please do not send it in a message.", "",
                "Poll me once or twice a day. Echomail for the areas you asked for",
                "(WREN.TALK, MOOR.CHAT, RU.BOLOTO and FIDO.FAQ) is waiting already.", "", "Welcome to the moor,", "Jan",
                "", "--- GoldED+/LNX 1.1.5"},
  };
  area.messages.push_back(welcome);

  // replyTo 1 is the welcome above, whose address and serial REPLY repeats. written marks a
  // message the user wrote. INTL has no points, so FMPT 7 names the sending point, as TOPT 7 named
  // the receiving one.
  const DemoMessage thanks{
      .from = kUserName,
      .to = kBossName,
      .subject = "Re: Your point number",
      .date = "12-07-26",
      .time = "20:02",
      .orig = kPoint,
      .dest = kBoss,
      .replyTo = 1,
      .written = true,
      .kludges = {"INTL 2:280/464 2:280/464", "FMPT 7", MsgId(kPoint, "11223344"), "REPLY: 2:280/464 6a1b2c3d",
                  "PID: Wrenmoor 1.0"},
      .lines = {"Hello Jan,", "", " JS> Your point number is ready: 2:280/464.7.", "",
                "Thank you! The first poll went through and the echomail is here.", "", "Robin", "",
                "--- Wrenmoor 1.0"},
  };
  area.messages.push_back(thanks);

  DemoMessage areafix;
  areafix.from = "AreaFix";
  areafix.to = kUserName;
  areafix.subject = "Your area list";
  areafix.date = "12-08-26";
  areafix.time = "03:00";
  areafix.orig = kBoss;
  areafix.dest = kPoint;
  areafix.privateMail = true;
  // A MSGID with a domain, and a point given by FMPT only.
  areafix.kludges = {"INTL 2:280/464 2:280/464", "TOPT 7", "MSGID: 2:280/464@fidonet 5f00e1a2",
                     "PID: hpt/lnx 1.9.0-cur"};
  areafix.lines = {"Following is the list of areas linked to 2:280/464.7:",
                   "",
                   "  FIDO.FAQ ............. Frequently asked questions of FidoNet",
                   "  MOOR.CHAT ............ Chat about life on the moor",
                   "  RU.BOLOTO ............ Болото: разговоры о природе (CP866)",
                   "  WREN.TALK ............ All about wrens and their song",
                   "",
                   "4 areas linked, 212 areas available.",
                   "",
                   "--- hpt/lnx 1.9.0-cur"};
  area.messages.push_back(areafix);
  // The AreaFix list, third in the area, stays past the mark and so unread.
  area.lastRead = 2;
  return area;
}

// A thread of three, a question to the user and six bird counts, ten messages in all. The demo
// test checks the links, the mark and the question, so a message put in between shifts what it
// expects.
DemoArea WrenTalk() {
  DemoArea area;
  area.record =
      Record("WREN.TALK", "All about wrens and their song", areas::kEchoMail, areas::kStyleJam, "jam/", "wrentalk");
  const MessageAddress marta{2, 280, 5, 0}, piet{2, 280, 12, 0}, ola{2, 203, 7, 0};
  const DemoMessage first{
      .from = "Marta Veld",
      .subject = "The wren is back",
      .date = "12-05-26",
      .time = "07:41",
      .orig = marta,
      .kludges = {MsgId(marta, "8f00aa01"), "PID: Wrenmoor 1.0", "TZUTC: 0100"},
      .lines = Join({"Good morning all,", "", "This morning the wren sat on the fence post behind the barn again,",
                     "singing loud enough to wake the whole farm. Has anyone else seen",
                     "them back already? Last year they only came in March.", "", "Marta"},
                    EchoTail("Wrenmoor 1.0", "Fence posts and fog", marta)),
  };
  area.messages.push_back(first);

  const DemoMessage second{
      .from = "Piet de Boer",
      .to = "Marta Veld",
      .subject = "Re: The wren is back",
      .date = "12-05-26",
      .time = "12:10",
      .orig = piet,
      .replyTo = 1,
      .kludges = {MsgId(piet, "0c0ffee1"), "REPLY: 2:280/5 8f00aa01", "PID: GoldED+ 1.1.5"},
      .lines = Join({"Hello Marta!", "", " MV> This morning the wren sat on the fence post behind the barn again,",
                     " MV> singing loud enough to wake the whole farm.", "",
                     "Same here: two of them in the hedge, and one of them carrying moss.",
                     "I think they are building already.", "", " MV> Last year they only came in March.", "",
                     "The mild autumn, I suppose. Keep your cat in!", "", "Piet"},
                    EchoTail("GoldED+/LNX 1.1.5", "De Boer's Boerderij BBS", piet)),
  };
  area.messages.push_back(second);

  const DemoMessage third{
      .from = "Marta Veld",
      .to = "Piet de Boer",
      .subject = "Re: The wren is back",
      .date = "12-06-26",
      .time = "08:02",
      .orig = marta,
      .replyTo = 2,
      .kludges = {MsgId(marta, "8f00aa07"), "REPLY: 2:280/12 0c0ffee1", "PID: Wrenmoor 1.0"},
      .lines = Join({"Hello Piet,", "", " PdB> Same here: two of them in the hedge, and one of them carrying moss.", "",
                     "Moss in December! Then the nest box will be too late this year.", "", " PdB> Keep your cat in!",
                     "", "She only watches. From the window sill.", "", "Marta"},
                    EchoTail("Wrenmoor 1.0", "Fence posts and fog", marta)),
  };
  area.messages.push_back(third);

  // Has no replyTo, so it stands outside the thread. Lying just past the mark, it is the mail the
  // demo test finds unread.
  const DemoMessage question{
      .from = "Ola Nordmann",
      .to = kUserName,
      .subject = "Recording wren song",
      .date = "12-08-26",
      .time = "21:30",
      .orig = ola,
      .kludges = {MsgId(ola, "77aa3301"), "PID: Wrenmoor 1.0", "CHRS: CP437 2"},
      .lines = Join({"Hello Robin,", "", "Welcome to the echo! Jan tells me you record bird song. Which",
                     "microphone do you use for the wren? Its song is so fast that my",
                     "recordings sound like a dial-up modem.", "", "Hilsen,", "Ola"},
                    EchoTail("Wrenmoor 1.0", "Fjell og fjord", ola)),
  };
  area.messages.push_back(question);

  // Messages 5 to 10, one count a day. The date and time put i behind a fixed digit, so i has to
  // stay below 10: i = 5 gives 12-15-26 and 18:05. 10 + i keeps the serial at eight digits, from
  // c0de0010 to c0de0015.
  for (int i = 0; i < 6; ++i) {
    const MessageAddress from{2, 280, static_cast<std::uint16_t>(20 + i), 0};
    // The figures follow from i: for i = 2 the wrens are 7, the robins 3, the blue tits 5 and the
    // weather fog. The sender's name alternates between even and odd i.
    const DemoMessage count{
        .from = i % 2 == 0 ? "Henk Visser" : "Anna Kowalska",
        .subject = "Winter count, day " + std::to_string(i + 1),
        .date = "12-1" + std::to_string(i) + "-26",
        .time = "18:0" + std::to_string(i),
        .orig = from,
        .kludges = {MsgId(from, "c0de00" + std::to_string(10 + i)), "PID: Wrenmoor 1.0"},
        .lines = Join(
            {"Winter count, day " + std::to_string(i + 1) + ":", "",
             "  Wren ............... " + std::to_string(3 + i * 2), "  Robin .............. " + std::to_string(1 + i),
             "  Blue tit ........... " + std::to_string(7 - i), "",
             "Weather: " + std::string(i % 3 == 0   ? "frost, clear"
                                       : i % 3 == 1 ? "drizzle"
                                                    : "fog")},
            EchoTail("Wrenmoor 1.0", "Counting on the moor", from)),
    };
    area.messages.push_back(count);
  }
  // The thread is read; the question and the counts, 4 to 10, are new.
  area.lastRead = 3;
  return area;
}

// A thread in which each message after the first answers the one before it, the last written by
// the user. The mark stands at 3, so nothing here is new.
DemoArea MoorChat() {
  DemoArea area;
  area.record =
      Record("MOOR.CHAT", "Chat about life on the moor", areas::kEchoMail, areas::kStyleSquish, "squish/", "moorchat");
  const MessageAddress jan = kBoss, lies{2, 280, 31, 0};
  const DemoMessage a{
      .from = "Lies Bakker",
      .subject = "Peat fire smell",
      .date = "12-04-26",
      .time = "19:45",
      .orig = lies,
      .kludges = {MsgId(lies, "4b1d0001"), "PID: Squish-aware reader 2.1"},
      .lines = Join({"Does anyone else smell peat smoke in the evenings? The old farm",
                     "down the road lights its stove again; it smells like my grandmother's", "kitchen.", "", "Lies"},
                    EchoTail("Lies' Point", "Under the thatch", lies)),
  };
  area.messages.push_back(a);
  const DemoMessage b{
      .from = kBossName,
      .to = "Lies Bakker",
      .subject = "Re: Peat fire smell",
      .date = "12-05-26",
      .time = "06:30",
      .orig = jan,
      .replyTo = 1,
      .kludges = {MsgId(jan, "6a1b2c40"), "REPLY: 2:280/31 4b1d0001", "PID: GoldED+ 1.1.5"},
      .lines = Join({"Hi Lies,", "", " LB> Does anyone else smell peat smoke in the evenings?", "",
                     "Every evening. I keep the modem room window shut now: the node",
                     "smells like a smokehouse otherwise.", "", "Jan"},
                    EchoTail("GoldED+/LNX 1.1.5", "The Moor Node, where the wrens sing", jan)),
  };
  area.messages.push_back(b);
  const DemoMessage c{
      .from = kUserName,
      .to = kBossName,
      .subject = "Re: Peat fire smell",
      .date = "12-08-26",
      .time = "22:15",
      .orig = kPoint,
      .replyTo = 2,
      .written = true,
      .kludges = {MsgId(kPoint, "1122334a"), "REPLY: 2:280/464 6a1b2c40", "PID: Wrenmoor 1.0"},
      .lines = Join({"Hello Jan,", "", " JS> the node smells like a smokehouse otherwise.", "",
                     "A smoked node: the first in the region :-)", "", "Robin"},
                    EchoTail("Wrenmoor 1.0", "A wren's nest on the moor", kPoint)),
  };
  area.messages.push_back(c);
  area.lastRead = 3;
  return area;
}

// Shares the squish/ directory with MOOR.CHAT and is told apart by its base name. The text is
// typed in UTF-8; charset says what to store it as, and the CHRS kludge tells readers the same, so
// the two must change together. No last-read mark is set.
DemoArea RuBoloto() {
  DemoArea area;
  area.record = Record("RU.BOLOTO", "Boloto: talk about nature (CP866)", areas::kEchoMail, areas::kStyleSquish,
                       "squish/", "ru.boloto");
  const MessageAddress ivan{2, 5020, 52, 0}, olga{2, 5020, 1049, 3};
  const DemoMessage a{
      .from = "Ivan Petrov",
      .subject = "Vesna na bolote",
      .date = "12-06-26",
      .time = "11:11",
      .orig = ivan,
      .kludges = {MsgId(ivan, "0badf00d"), "PID: GoldED+ 1.1.5", "CHRS: CP866 2", "TZUTC: 0300"},
      .lines = Join({"Привет всем!", "", "На болоте снова поют крапивники, хотя уже декабрь.",
                     "Зима в этом году тёплая, почта идёт быстро.", "", "С уважением,", "Иван"},
                    EchoTail("GoldED+/LNX 1.1.5", "Болотная станция", ivan)),
      .charset = "CP866",
  };
  area.messages.push_back(a);
  const DemoMessage b{
      .from = "Olga Sokolova",
      .to = "Ivan Petrov",
      .subject = "Re: Vesna na bolote",
      .date = "12-07-26",
      .time = "14:20",
      .orig = olga,
      .replyTo = 1,
      .kludges = {MsgId(olga, "5eed0002"), "REPLY: 2:5020/52 0badf00d", "PID: Wrenmoor 1.0", "CHRS: CP866 2"},
      .lines = Join({"Здравствуй, Иван!", "", " ИП> На болоте снова поют крапивники, хотя уже декабрь.", "",
                     "У нас тоже: вчера видела двух у ручья.", "", "Ольга"},
                    EchoTail("Wrenmoor 1.0", "Сосны и туман", olga)),
      .charset = "CP866",
  };
  area.messages.push_back(b);
  return area;
}

// One long message: a FAQ as echo areas carry them, some 5,000 lines, shown
// whole and scrolled through.
DemoArea FidoFaq() {
  DemoArea area;
  area.record = Record("FIDO.FAQ", "Frequently asked questions of FidoNet", areas::kEchoMail, areas::kStyleEzycom,
                       "ezycom/", "1");
  const MessageAddress robot{2, 280, 1, 0};
  DemoMessage faq;
  faq.from = "FAQ Robot";
  faq.subject = "FidoNet point FAQ (monthly posting)";
  faq.date = "12-01-26";
  faq.time = "00:00";
  faq.orig = robot;
  faq.kludges = {MsgId(robot, "faq00001"), "PID: FAQServ 2.0"};
  faq.lines = {"FidoNet point FAQ, monthly posting", "==================================", ""};
  static const char* const kQuestions[][2] = {
      {"What is a point?", "A system that gets its mail from one node, its boss, and has no number in the nodelist."},
      {"What is a tosser?", "The program that unpacks mail packets into message bases, and packs what you wrote."},
      {"What is echomail?", "Public discussion areas, copied from system to system along the echo's links."},
      {"What is netmail?", "Private mail from one FidoNet address to another, routed through the net."},
      {"What is an origin line?", "The last line of an echomail message: a short text and the writer's address."},
      {"What are kludges?", "Control lines starting with Ctrl-A (MSGID, REPLY, PID, CHRS) that readers hide."},
      {"What is a tear line?", "The line '--- ' followed by the program name, just above the origin line."},
      {"What does CHRS mean?", "The kludge that names the character set of a message, such as CP866 or LATIN-1."},
  };
  // The size is tested once per round, and a round adds 8 questions of 3 lines, so the list runs
  // past 5,000: 3 lines at the start and 209 rounds of 24 make 5,019. The closing line and the
  // tail of five bring it to 5,025.
  for (int round = 0; faq.lines.size() < 5000; ++round) {
    for (const auto& qa : kQuestions) {
      faq.lines.push_back("Q" + std::to_string(round + 1) + ". " + qa[0]);
      faq.lines.push_back("    " + std::string(qa[1]));
      faq.lines.emplace_back("");
    }
  }
  faq.lines.emplace_back("End of the FAQ.");
  faq.lines = Join(faq.lines, EchoTail("FAQServ 2.0", "The FAQ keeper", robot));
  area.messages.push_back(faq);
  return area;
}

// A note from the user to the user, already read. As local mail it carries neither kludges nor an
// echo tail.
DemoArea LocalNotes() {
  DemoArea area;
  area.record = Record("LOCAL.NOTES", "My own notes", areas::kLocalMail, areas::kStyleHudson, "hudson/", "1");
  const DemoMessage note{
      .from = kUserName,
      .to = kUserName,
      .subject = "Things to do",
      .date = "12-09-26",
      .time = "08:00",
      .orig = kPoint,
      .written = true,
      .lines = {"- Answer Ola about the microphone.", "- Send the winter count to WREN.TALK on Sunday.",
                "- Ask Jan about FIDO.FAQ in Ezycom format."},
  };
  area.messages.push_back(note);
  area.lastRead = 1;
  return area;
}

// Lives in hudson/ beside LOCAL.NOTES, as board 2 to its board 1. Sender and subject hold accented
// letters too, so the set matters for the header as well as the text. The kludge uses the name
// LATIN-1 and charset the name ISO-8859-1 for the same set.
DemoArea BirdsEurope() {
  DemoArea area;
  area.record =
      Record("BIRDS.EUROPE", "Birds of Europe (Latin-1)", areas::kEchoMail, areas::kStyleHudson, "hudson/", "2");
  const MessageAddress jose{2, 344, 17, 0};
  const DemoMessage a{
      .from = "José Muñoz",
      .subject = "Chochín en el jardín",
      .date = "12-08-26",
      .time = "17:25",
      .orig = jose,
      .kludges = {MsgId(jose, "e5e5e501"), "PID: Wrenmoor 1.0", "CHRS: LATIN-1 2"},
      .lines = Join({"¡Hola a todos!", "", "Hoy vi un chochín (Troglodytes troglodytes) en el jardín,",
                     "justo al lado del limonero. ¿Alguien sabe si anidan tan al sur?", "", "Saludos,", "José"},
                    EchoTail("Wrenmoor 1.0", "Desde Andalucía", jose)),
      .charset = "ISO-8859-1",
  };
  area.messages.push_back(a);
  return area;
}

// An area without messages, which still needs a base that opens and counts 0. It shares jam/ with
// WREN.TALK under another base name.
DemoArea QuietEcho() {
  DemoArea area;
  area.record =
      Record("QUIET.ECHO", "An echo where nobody writes", areas::kEchoMail, areas::kStyleJam, "jam/", "quiet");
  return area;
}

}  // namespace

// The order is part of the result: the demo test matches these entries by index with the records
// in AREAFS.FW and expects netmail first. NETMAIL is the one Fido area and FIDO.FAQ the one Ezycom
// area, so dropping either would lose a format; JAM, Squish and Hudson have two areas each.
std::vector<DemoArea> DemoAreas() {
  return {Netmail(), WrenTalk(), MoorChat(), RuBoloto(), FidoFaq(), LocalNotes(), BirdsEurope(), QuietEcho()};
}

}  // namespace demo
