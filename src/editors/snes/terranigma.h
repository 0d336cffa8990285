#pragma once

#include "core/editordescription.h"

// Terranigma, ZSNES savestates: the hero Arc's level, HP and Max HP. Save is a File menu
// item that waits for a file, and closing asks to save changes.
EditorDescription terranigmaDescription();
