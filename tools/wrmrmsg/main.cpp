/*
 * Passes the arguments, without the program name, and standard streams to Run.
 */
#include <iostream>

#include "tools/wrmrmsg/wrmrmsg.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  return wrmrmsg::Run(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout, std::cerr);
}
