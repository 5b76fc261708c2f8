#pragma once

// kAppVersion lives with the core so that every part of the program, the
// launcher's entry point included, reads the same constant.
#include "core/core_version.h"
