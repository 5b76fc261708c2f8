#pragma once
// Precompiled for the drawing layers: gtkmm is the heaviest header of the
// project (seconds per source on its own).
#include "base/pch.h"

#include <gtkmm.h>
