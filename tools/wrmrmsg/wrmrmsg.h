// wrmrmsg: the message bases from the command line, for users' scripts,
// benchmarks and tests. Every command works on an area id (the format letter,
// then the base's location: "F/home/point/fido/netmail", "J/home/point/fido/jam/ru.linux").
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace wrmrmsg {

// Runs one command line (without the program name); answers the exit code.
// Text of messages goes to `out` as stored bytes; errors go to `err`.
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace wrmrmsg
