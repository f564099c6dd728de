/*
 * Sets the text catalogue file macro to the chips catalogue definitions.
 */
#pragma once
#define QX_CATALOGUE_FILE "texts/catalogue/chips.def"
