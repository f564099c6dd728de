#pragma once
// The ids of programmer/.

#define QX_CATALOGUE_PART Programmer
#define QX_CATALOGUE_IDS ProgrammerText
#define QX_CATALOGUE_FILE "texts/catalogue/programmer.def"
#include "texts/CatalogueIds.inc"
