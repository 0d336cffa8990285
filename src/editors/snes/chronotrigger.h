#pragma once

#include "core/editordescription.h"

// Chrono Trigger, ZSNES savestates: money, fair points, seven character records, and the
// armed item and technique fills.
EditorDescription chronoTriggerDescription();
