// Rebuilds one flash region's image from an Intel HEX file.
#pragma once

#include <cstdio>

#include "loaded-image.h"
#include "models.h"
#include "stage-result.h"

// Loads the open stream, which stays open. On failure the image is
// released.
StageResult loadHexStream(FILE* file, const ModelConfig& selectedModel,
                          bool printExtraInfo, LoadedImage& loaded);
