#pragma once

#include "core/editordescription.h"

// Lufia II, ZSNES savestates: level, hit and magic points of seven characters, and the
// armed fills that set money and casino coins to 9999999.
EditorDescription lufiaIIDescription();
