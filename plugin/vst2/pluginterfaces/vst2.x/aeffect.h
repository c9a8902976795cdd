// The plug-in's VST 2.4 interface comes from Debian's FST headers; the
// framework asks for it under the path the original SDK used. FST lacks some
// of the numbers, which fstnumbers.h supplies and vst2numberchecks.h pins.
#pragma once
#include <pluginterfaces/fst/aeffect.h>
#include "fstnumbers.h"
#include "vst2numberchecks.h"
