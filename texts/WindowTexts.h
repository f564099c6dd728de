#pragma once
// The ids of app/ui/: the main window, its dialogs and its boxes.

#define QX_CATALOGUE_PART Window
#define QX_CATALOGUE_IDS WindowText
#define QX_CATALOGUE_FILE "texts/catalogue/app_window.def"
#include "texts/CatalogueIds.inc"
