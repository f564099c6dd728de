#pragma once
// Texts shared by folders that do not use each other: every folder may include them.

#define QX_CATALOGUE_PART Common
#define QX_CATALOGUE_IDS CommonText
#define QX_CATALOGUE_FILE "texts/catalogue/common.def"
#include "texts/CatalogueIds.inc"
