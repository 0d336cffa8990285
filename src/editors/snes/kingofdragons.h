#pragma once

#include "core/editordescription.h"

// The King of Dragons, ZSNES savestates: lives, level, weapon and shield of both players.
EditorDescription kingOfDragonsDescription();
