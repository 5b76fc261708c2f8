#include "base/async/alive_token.h"
