#pragma once

#include "toolkit/editorspec.h"

// Magic Knight Rayearth, ZSNES savestates: the money and six character records.
EditorSpec magicKnightRayearthSpec();
