#pragma once
// The ids of project/ and project/ui/.

#define QX_CATALOGUE_PART Project
#define QX_CATALOGUE_IDS ProjectText
#define QX_CATALOGUE_FILE "texts/catalogue/project.def"
#include "texts/CatalogueIds.inc"
