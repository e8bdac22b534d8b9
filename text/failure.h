#pragma once
// Failure lives in failure/failure.h; this name is kept only for the
// printer adapter's files, which include it from here until they switch.
#include "failure/failure.h"
