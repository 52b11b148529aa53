/*
 * Registers the options, drops the program name from the arguments and starts the engine.
 */
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "engine/app/runner.hpp"

int main(int argc, char** argv) {
    register_game_options();
    std::vector<std::string> args(argv + 1, argv + argc);
    return eng::run_app(args, &register_game_types);
}
