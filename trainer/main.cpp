// The trainer program; the windows live in lexorin_trainer.
#include "avocwdw.h"
#include "commandline.h"

#include <QGuiApplication>

namespace {
const char help[] = R"(Usage: lexorin [/Uname | -Uname]
       lexorin --help | --version

Lexorin, a vocabulary trainer: word lists, drills and antonym tests of
3,975 English words in 53 ranges.

  /Uname, /uname, -Uname, -uname
              start for the user name (the rest of the argument)
  --help      show this help and exit
  --version   show the version and exit

Without a user it starts for the user who was current when it last closed,
else for "User1". Other arguments are ignored.

Scores, levels and missed words are kept in profiles.sqlite3 in
$LEXORIN_DATA_DIR, else in $XDG_DATA_HOME/lexorin, else in
~/.local/share/lexorin. lxdereg deletes them. See lexorin(1).
)";
} // namespace

int main(int argc, char** argv)
{
    // Answered before any window or store: no display needed.
    if (const auto rc = answerInfoOption(argc, argv, "lexorin", help))
        return *rc;
    // Desktops tie the running windows to the menu entry lexorin.desktop.
    QGuiApplication::setDesktopFileName(QStringLiteral("lexorin"));
    return trainerMain(argc, argv);
}
