#pragma once

#include "toolkit/editordescription.h"

// Tales of Phantasia, ZSNES savestates: the gald and three character records.
EditorDescription talesOfPhantasiaDescription();
