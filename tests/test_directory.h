#pragma once
// The fresh-directory helper lives with the other file helpers in support/files.h.
#include "support/files.h"
