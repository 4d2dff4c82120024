// The trainer program; the windows live in lexorin_trainer.
#include "avocwdw.h"

int main(int argc, char** argv)
{
    return trainerMain(argc, argv);
}
