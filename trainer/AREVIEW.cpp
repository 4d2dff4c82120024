// The trainer's help window adds nothing to the platform's help viewer; the
// main window's help handler lives with the main window (AVOCWDW).
#include "areview.h"
