#pragma once
// Planted: the text ids of a folder above.
#include "texts/ChipsTexts.h"
