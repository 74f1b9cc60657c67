#include "state/design_state.h"
