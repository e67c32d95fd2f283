/*
 * Holds the one installed Program in a function-local static, so it exists, empty, from its first
 * use.
 */
#include "harness/program.h"

#include <utility>

namespace harness {

namespace {

Program& installed() {
    static Program program;
    return program;
}

}  // namespace

void installProgram(Program program) {
    installed() = std::move(program);
}

const Program& program() {
    return installed();
}

}  // namespace harness
