#pragma once
// The ids of images/.

#define QX_CATALOGUE_PART Images
#define QX_CATALOGUE_IDS ImagesText
#define QX_CATALOGUE_FILE "texts/catalogue/images.def"
#include "texts/CatalogueIds.inc"
