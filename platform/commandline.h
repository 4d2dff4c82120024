// The two options that every program answers before it needs a display or
// touches any stored data.
#pragma once

#include <optional>

// When any argument is exactly "--help" or "--version", the first of them
// is answered on standard output (the help text as given; the program's
// name and version) and the exit code to end with is returned: 0, or 1 when
// standard output could not be written. Otherwise nothing happens.
std::optional<int> answerInfoOption(int argc, char** argv, const char* program, const char* help);
