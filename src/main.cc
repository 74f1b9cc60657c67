/*
 * Passes the command line unchanged to main_program, whose result becomes the exit status.
 */
#include "driver/command_line.h"

int main(int argc, char** argv) { return helixor::main_program(argc, argv); }
