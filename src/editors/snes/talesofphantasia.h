#pragma once

#include "toolkit/editorspec.h"

// Tales of Phantasia, ZSNES savestates: the gald and three character records.
EditorSpec talesOfPhantasiaSpec();
