#pragma once
// The ids of app/: the station and the window's rules.

#define QX_CATALOGUE_PART App
#define QX_CATALOGUE_IDS AppText
#define QX_CATALOGUE_FILE "texts/catalogue/app.def"
#include "texts/CatalogueIds.inc"
