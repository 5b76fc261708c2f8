#pragma once
// Precompiled for the headless test programs.
#include "base/pch.h"

#include <gtest/gtest.h>
