// See aeffect.h: FST declares the extended interface in the same header.
#pragma once
#include <pluginterfaces/fst/aeffectx.h>
#include "fstnumbers.h"
#include "vst2numberchecks.h"
