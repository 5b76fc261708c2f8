#pragma once
// The asset folder lives in core so headless code can read it as well.
#include "core/app/asset_directory.h"
