// quorvel-cli's entry: the command line and the real standard streams handed to runCli.
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "cli/cli_io.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  cli::CliIo io{std::cin, std::cout, std::cerr, cli::readSecretFromStandardInput, cli::askOnStandardInput};
  const int status = cli::runCli(args, io);
  std::cout.flush();
  return std::cout.good() ? status : cli::exitFailure;
}
