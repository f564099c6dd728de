#pragma once
// The ids of serial/.

#define QX_CATALOGUE_PART Serial
#define QX_CATALOGUE_IDS SerialText
#define QX_CATALOGUE_FILE "texts/catalogue/serial.def"
#include "texts/CatalogueIds.inc"
