// Rebuilds one flash region's image from an Intel HEX file.
#pragma once

#include <cstdio>

#include "loaded-image.h"
#include "models.h"
#include "output.h"
#include "stage-result.h"

// Loads the open stream, which stays open; the region test of each extended
// address record goes to `diagnostics`. On failure the image is released.
StageEnd loadHexStream(FILE* file, const ModelConfig& selectedModel,
                          const Output& diagnostics, LoadedImage& loaded);
