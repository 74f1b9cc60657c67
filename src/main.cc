#include "driver/run.h"

int main() { return helixor::run_program(); }
