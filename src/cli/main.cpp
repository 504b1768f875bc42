// brevanta-cli: generation, posting and checks without the window, for schedulers. It runs
// the same core as the window (src/core) and never loads Qt Widgets.

#include "cli/cli.h"

int main(int argc, char **argv)
{
    return brevanta::cli::run_cli(argc, argv);
}
