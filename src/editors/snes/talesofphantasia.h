#pragma once

#include "core/editordescription.h"

// Tales of Phantasia, ZSNES savestates: the gald and three character records.
EditorDescription talesOfPhantasiaDescription();
