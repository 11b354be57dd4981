// wrmrmsg check and repair: what is damaged in a base, and rebuilding what can
// be derived after a backup copy of its files.
#pragma once

#include <iosfwd>
#include <string>

namespace wrmrmsg {

// Exit code of check when it found damage, and of repair when it could not
// keep every message: the base is not what it should be, and a script is to
// know (the text says what).
inline constexpr int kExitDamaged = 5;

int CheckBase(const std::string& areaId, std::ostream& out, std::ostream& err);
int RepairBase(const std::string& areaId, std::ostream& out, std::ostream& err);

}  // namespace wrmrmsg
