#include "wtf8.h"

#include "wtf8-cases.h"
