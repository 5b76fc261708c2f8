#pragma once
// The provider container in one include.
#include "base/providers/notifier.h"
#include "base/providers/notifier_provider.h"
#include "base/providers/provider.h"
#include "base/providers/provider_container.h"
#include "base/providers/provider_error.h"
#include "base/providers/provider_family.h"
#include "base/providers/provider_options.h"
#include "base/providers/provider_override.h"
#include "base/providers/provider_subscription.h"
#include "base/providers/provider_subscription_set.h"
#include "base/providers/ref.h"
