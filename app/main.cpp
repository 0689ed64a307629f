/*
 * Parses the command line: on bad options it prints the error and usage to stderr and returns 2;
 * on a help request it prints usage and help; otherwise it runs the terminal and returns its code.
 */
#include <iostream>

#include "app/Terminal.h"

int main(int argc, char** argv) {
  std::string error;
  auto options = app::parseOptions(argc, argv, error);
  if (!options) {
    std::cerr << "shopclient: " << error << "\n" << app::usageText();
    return 2;
  }
  if (options->help) {
    std::cout << app::usageText() << "\n" << app::helpText();
    return 0;
  }
  int code;
  {
    app::Terminal terminal(*options, std::cout);
    code = terminal.run();
  }
  std::cout.flush();
  return code;
}
