#pragma once

#include "core/editordescription.h"

// Shadowrun, Genecyst savestates: the character's attributes and skills, one byte each,
// and the armed nuyen fill.
EditorDescription shadowrunDescription();
