// lxdereg: deletes everything the trainer keeps between runs. All its work
// is done while its window is built; of its arguments only --help and
// --version are answered, and they delete nothing.
#include "commandline.h"
#include "lxreg.h"

#include <QApplication>

namespace {
const char help[] = R"(Usage: lxdereg
       lxdereg --help | --version

Deletes everything the Lexorin trainer keeps: the missed words, the word
levels and the scores of every user, then lists what it did in a window.
Other arguments are ignored.

The data is profiles.sqlite3 in $LEXORIN_DATA_DIR, else in
$XDG_DATA_HOME/lexorin, else in ~/.local/share/lexorin; the file goes when
nothing else is left in it, and the folder when it is left empty.
See lxdereg(1).
)";
} // namespace

int main(int argc, char** argv)
{
    if (const auto rc = answerInfoOption(argc, argv, "lxdereg", help))
        return *rc;
    // Not even Qt's own options are taken from the command line.
    int noArgs = argc > 0 ? 1 : 0;
    QApplication app(noArgs, argv);
    RegisterWindow regWindow;
    const int rc = QApplication::exec();
    return regWindow.complete() ? rc : 1;
}
