#pragma once

#include "core/editordescription.h"

// Magic Knight Rayearth, ZSNES savestates: the money and six character records.
EditorDescription magicKnightRayearthDescription();
