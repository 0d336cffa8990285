#pragma once

#include "core/editordescription.h"

// The 7th Saga, ZSNES savestates: the money, and level, experience, hit and magic points
// and four attributes of the hero and the partner.
EditorDescription seventhSagaDescription();
