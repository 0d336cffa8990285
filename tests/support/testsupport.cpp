// Anchors the support library; the helpers are header-only.
#include "support/fixtures.h"
#include "support/scriptedplatform.h"
