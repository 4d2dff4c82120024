#include "commandline.h"

#include <cstdio>
#include <cstring>

std::optional<int> answerInfoOption(int argc, char** argv, const char* program, const char* help)
{
    for (int i = 1; i < argc; ++i) {
        const bool askedHelp = std::strcmp(argv[i], "--help") == 0;
        if (!askedHelp && std::strcmp(argv[i], "--version") != 0)
            continue;
        if (askedHelp)
            std::fputs(help, stdout);
        else
            std::printf("%s %s\n", program, LEXORIN_VERSION);
        // A full disk or a closed pipe is an error, not an answer.
        const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
        return written ? 0 : 1;
    }
    return std::nullopt;
}
