#pragma once
// The ids of chips/ and chips/ui/.

#define QX_CATALOGUE_PART Chips
#define QX_CATALOGUE_IDS ChipsText
#define QX_CATALOGUE_FILE "texts/catalogue/chips.def"
#include "texts/CatalogueIds.inc"
