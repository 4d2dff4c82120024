// Placeholder until the help handlers land.
#include "areview.hpp"
