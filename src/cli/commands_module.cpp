// Entry point of the commands module: every subcommand, including those that need Qt Widgets,
// libcurl or the keychain. brevanta-cli loads it for any command it does not hold itself.

#include "cli/cli.h"

#ifdef _WIN32
#define BREVANTA_CLI_EXPORT __declspec(dllexport)
#else
#define BREVANTA_CLI_EXPORT __attribute__((visibility("default")))
#endif

extern "C" BREVANTA_CLI_EXPORT int brevanta_cli_commands_main(int argc, char **argv)
{
    return brevanta::cli::run_cli(argc, argv);
}
