#pragma once

#include "toolkit/editorspec.h"

// Chrono Trigger, ZSNES savestates: money, fair points, seven character records, and the
// armed item and technique fills.
EditorSpec chronoTriggerSpec();
