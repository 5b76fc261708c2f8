#pragma once
// Precompiled for the test programs that drive real widgets.
#include "ui/pch_gtk.h"

#include <gtest/gtest.h>
